#include "platform/Scan.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace
{
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

std::size_t SkipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && Scan::IsSpace(text[i]))
        ++i;
    return i;
}

// Digits of nBase from position i; saturating magnitude. Returns the end.
std::size_t ReadDigits(std::string_view text, std::size_t i, int nBase, long long& nMagnitude)
{
    nMagnitude = 0;
    while (i < text.size() && DigitValue(text[i]) < nBase) {
        if (nMagnitude <= LLONG_MAX / 64)
            nMagnitude = nMagnitude * nBase + DigitValue(text[i]);
        ++i;
    }
    return i;
}

int Saturate(bool bNegative, long long nMagnitude)
{
    const long long n = bNegative ? -nMagnitude : nMagnitude;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

std::size_t ScanInteger(std::string_view text, int& nValue, bool bAutoBase)
{
    std::size_t i = SkipSpace(text);
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    int nBase = 10;
    if (bAutoBase && i < text.size() && text[i] == '0') {
        if (i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            if (i + 2 < text.size() && DigitValue(text[i + 2]) < 16) {
                i += 2;
                nBase = 16;
            } else {
                // "0x" without hex digits: the scan has read the zero.
                nValue = 0;
                return i + 1;
            }
        } else {
            nBase = 8;
        }
    }
    long long nMagnitude = 0;
    const std::size_t nEnd = ReadDigits(text, i, nBase, nMagnitude);
    if (nEnd == i)
        return 0;
    nValue = Saturate(bNegative, nMagnitude);
    return nEnd;
}

bool StartsWithNoCase(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}
} // namespace

namespace Scan
{
std::size_t Int(std::string_view text, int& nValue)
{
    return ScanInteger(text, nValue, false);
}

std::size_t IntAuto(std::string_view text, int& nValue)
{
    return ScanInteger(text, nValue, true);
}

std::size_t Double(std::string_view text, double& dValue)
{
    std::size_t i = SkipSpace(text);
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    double d = 0.0;
    std::size_t nUsed = 0;
    if (StartsWithNoCase(rest, "infinity")) {
        d = HUGE_VAL;
        nUsed = 8;
    } else if (StartsWithNoCase(rest, "inf")) {
        d = HUGE_VAL;
        nUsed = 3;
    } else if (StartsWithNoCase(rest, "nan")) {
        d = std::nan("");
        nUsed = 3;
    } else {
        auto format = std::chars_format::general;
        std::size_t nPrefix = 0;
        if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')
            && (DigitValue(rest[2]) < 16 || rest[2] == '.')) {
            format = std::chars_format::hex;
            nPrefix = 2;
        }
        const char* pBegin = rest.data() + nPrefix;
        const char* pEnd = rest.data() + rest.size();
        const auto result = std::from_chars(pBegin, pEnd, d, format);
        if (result.ptr == pBegin)
            return 0;
        if (result.ec == std::errc::result_out_of_range) {
            // The magnitude is too large or too small: what strtod answers.
            int nExponentSign = 1;
            for (const char* p = pBegin; p < result.ptr; ++p)
                if ((*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P') && p + 1 < result.ptr && p[1] == '-')
                    nExponentSign = -1;
            d = nExponentSign > 0 ? HUGE_VAL : 0.0;
        }
        nUsed = static_cast<std::size_t>(result.ptr - rest.data());
    }
    dValue = bNegative ? -d : d;
    return i + nUsed;
}
} // namespace Scan
