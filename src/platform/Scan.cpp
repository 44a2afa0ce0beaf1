#include "platform/Scan.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a digit in base 16, or 16 for anything else.
unsigned HexValue(char c)
{
    if (IsDigit(c))
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return 16;
}

bool StartsWithNoCase(std::string_view text, std::string_view svWord)
{
    if (text.size() < svWord.size())
        return false;
    for (std::size_t i = 0; i < svWord.size(); ++i)
        if ((text[i] | 0x20) != svWord[i])
            return false;
    return true;
}

// Leading white space and a sign: how many characters they take.
std::size_t SkipSpaceAndSign(std::string_view text, bool& bNegative)
{
    std::size_t i = 0;
    while (i < text.size() && Scan::IsSpace(text[i]))
        ++i;
    bNegative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i;
}

// A "0x" that a hexadecimal digit (or, for a double, a point and one) follows.
bool IsHexStart(std::string_view text, bool bPointAllowed)
{
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    return HexValue(text[2]) < 16 || (bPointAllowed && text[2] == '.' && text.size() > 3 && HexValue(text[3]) < 16);
}

// strtol's rules for bases 10 and 0, saturating at the bounds of int.
std::size_t ScanInteger(std::string_view text, int& nValue, bool bAutoBase)
{
    bool bNegative = false;
    std::size_t i = SkipSpaceAndSign(text, bNegative);
    unsigned nBase = 10;
    if (bAutoBase && IsHexStart(text.substr(i), false)) {
        nBase = 16;
        i += 2;
    } else if (bAutoBase && i < text.size() && text[i] == '0') {
        nBase = 8;
    }
    const std::size_t nDigitsStart = i;
    // One past the largest magnitude: anything above it saturates.
    const std::uint64_t nLimit = bNegative ? std::uint64_t { 1 } << 31 : (std::uint64_t { 1 } << 31) - 1;
    std::uint64_t nMagnitude = 0;
    for (; i < text.size(); ++i) {
        const unsigned nDigit = HexValue(text[i]);
        if (nDigit >= nBase)
            break;
        nMagnitude = std::min(nMagnitude * nBase + nDigit, nLimit + 1);
    }
    if (i == nDigitsStart)
        return 0;
    nMagnitude = std::min(nMagnitude, nLimit);
    nValue = bNegative ? static_cast<int>(-static_cast<std::int64_t>(nMagnitude)) : static_cast<int>(nMagnitude);
    return i;
}

#if defined(__cpp_lib_to_chars)
// Whether a number that from_chars found out of range is too large (else too
// small): the position of its first significant digit, moved by its
// exponent, says which side of 1 it lies. Only its sign matters, far beyond
// both ends of double's range.
bool OutOfRangeIsLarge(std::string_view number, bool bHex)
{
    const unsigned nBase = bHex ? 16 : 10;
    std::int64_t nMagnitude = 0; // digits before the point, less leading zeros (or zeros after it, negative)
    std::size_t i = 0;
    bool bSignificant = false;
    bool bPoint = false;
    for (; i < number.size(); ++i) {
        if (number[i] == '.' && !bPoint) {
            bPoint = true;
            continue;
        }
        const unsigned nDigit = HexValue(number[i]);
        if (nDigit >= nBase)
            break;
        bSignificant = bSignificant || nDigit != 0;
        if (!bPoint && bSignificant)
            ++nMagnitude;
        else if (bPoint && !bSignificant)
            --nMagnitude;
    }
    std::int64_t nExponent = 0;
    if (i + 1 < number.size() && (number[i] | 0x20) == (bHex ? 'p' : 'e')) {
        std::size_t j = i + 1;
        const bool bNegative = number[j] == '-';
        if (number[j] == '+' || number[j] == '-')
            ++j;
        for (; j < number.size() && IsDigit(number[j]); ++j)
            nExponent = std::min<std::int64_t>(nExponent * 10 + (number[j] - '0'), INT32_MAX);
        nExponent = bNegative ? -nExponent : nExponent;
    }
    // A hexadecimal digit is four binary ones, the exponent binary.
    return (bHex ? 4 * nMagnitude : nMagnitude) + nExponent > 0;
}
#endif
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
    bool bNegative = false;
    const std::size_t nStart = SkipSpaceAndSign(text, bNegative);
    const std::string_view rest = text.substr(nStart);
    const double dSign = bNegative ? -1.0 : 1.0;
    if (StartsWithNoCase(rest, "inf")) {
        dValue = dSign * HUGE_VAL;
        return nStart + (StartsWithNoCase(rest, "infinity") ? 8 : 3);
    }
    if (StartsWithNoCase(rest, "nan")) {
        // "nan(chars)" with letters, digits and '_' between the brackets.
        std::size_t nUsed = 3;
        if (rest.size() > 3 && rest[3] == '(') {
            std::size_t i = 4;
            while (i < rest.size()
                && (IsDigit(rest[i]) || ((rest[i] | 0x20) >= 'a' && (rest[i] | 0x20) <= 'z') || rest[i] == '_'))
                ++i;
            if (i < rest.size() && rest[i] == ')')
                nUsed = i + 1;
        }
        dValue = std::copysign(std::numeric_limits<double>::quiet_NaN(), dSign);
        return nStart + nUsed;
    }
    const bool bHex = IsHexStart(rest, true);
    const std::string_view number = bHex ? rest.substr(2) : rest;
    // The sign is read above: from_chars takes no '+'.
    if (number.empty() || !(IsDigit(number[0]) || number[0] == '.' || bHex))
        return 0;
    double dRead = 0.0;
#if defined(__cpp_lib_to_chars)
    const auto result = std::from_chars(number.data(), number.data() + number.size(), dRead,
        bHex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    if (result.ec == std::errc::result_out_of_range)
        dRead = OutOfRangeIsLarge(number, bHex) ? HUGE_VAL : 0.0;
    const std::size_t nUsed = static_cast<std::size_t>(result.ptr - number.data());
#else
    // A standard library without floating-point from_chars (Emscripten's
    // libc++) has musl below it, whose strtod reads every form above in any
    // locale. It wants a terminated string.
    std::string strCopy(bHex ? "0x" : "");
    for (const char c : number) {
        if (!(IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '.' || c == '+' || c == '-'))
            break;
        strCopy += c;
    }
    char* pEnd = nullptr;
    dRead = std::strtod(strCopy.c_str(), &pEnd);
    const std::size_t nRaw = static_cast<std::size_t>(pEnd - strCopy.c_str());
    if (nRaw <= (bHex ? 2u : 0u))
        return 0;
    const std::size_t nUsed = nRaw - (bHex ? 2 : 0);
#endif
    dValue = dSign * dRead;
    return nStart + (bHex ? 2 : 0) + nUsed;
}
} // namespace Scan
