/*
 * Parses command-line values strictly: each parser takes the whole text or rejects it. The integer
 * parsers use from_chars, so leading spaces, locale separators and trailing characters all fail.
 * Results come back through an enum or an empty optional, and the output arguments are written
 * only on success. Printable and DataDirectory shape text for error lines and for the loader.
 */
#include "cli/CliArguments.h"

#include "platform/AsciiCase.h"
#include "platform/Scan.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace CliArguments
{
IntResult ParseInt(std::string_view text, int& nValue)
{
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    const char* pEnd = text.data() + text.size();
    int nRead = 0;
    const auto result = std::from_chars(text.data(), pEnd, nRead);
    // The end check comes first, so "99999999999x" is NotAnInteger even though its digits alone
    // would be out of range.
    if (text.empty() || result.ptr != pEnd)
        return IntResult::NotAnInteger;
    if (result.ec == std::errc::result_out_of_range)
        return text.front() == '-' ? IntResult::TooSmall : IntResult::TooLarge;
    if (result.ec != std::errc())
        return IntResult::NotAnInteger;
    nValue = nRead;
    return IntResult::Read;
}

std::optional<std::uint32_t> ParseSeed(std::string_view text)
{
    std::uint32_t nValue = 0;
    const char* pEnd = text.data() + text.size();
    // from_chars into an unsigned type takes no sign, so "-1" and "+1" fail, and "4294967296"
    // fails as out of range.
    const auto result = std::from_chars(text.data(), pEnd, nValue);
    if (text.empty() || result.ec != std::errc() || result.ptr != pEnd)
        return std::nullopt;
    return nValue;
}

CurveResult ParseCurve(std::string_view text, CurveValues& curve)
{
    double values[3] = {};
    std::size_t nValues = 0;
    bool bFinite = true;
    std::size_t nStart = 0;
    for (;;) {
        // Each part runs from nStart to the next comma, or to the end of the text for the last
        // part.
        const std::size_t nComma = text.find(',', nStart);
        const std::string_view part
            = text.substr(nStart, nComma == std::string_view::npos ? text.npos : nComma - nStart);
        double dValue = 0.0;
        // This rejects a fourth part, an empty part (as in "1,,2" or a trailing comma), leading
        // whitespace, and any part that Scan::Double does not consume in full.
        if (nValues == 3 || part.empty() || Scan::IsSpace(part.front()) || Scan::Double(part, dValue) != part.size())
            return CurveResult::NotThreeNumbers;
        // Finiteness is only reported after the shape is checked, so a text with a non-finite
        // value but only two numbers still gives NotThreeNumbers.
        bFinite = bFinite && std::isfinite(dValue);
        values[nValues++] = dValue;
        if (nComma == std::string_view::npos)
            break;
        nStart = nComma + 1;
    }
    // Fewer than three parts, such as "1,10", ends the loop here.
    if (nValues != 3)
        return CurveResult::NotThreeNumbers;
    if (!bFinite)
        return CurveResult::NotFinite;
    curve = CurveValues { values[0], values[1], values[2] };
    return CurveResult::Read;
}

std::optional<bool> ParseCp1250(std::string_view text)
{
    // Lowercasing first makes "UTF-8", "Utf8" and "CP1250" all match.
    const std::string strName = ToLowerAscii(text);
    if (strName == "utf-8" || strName == "utf8")
        return false;
    if (strName == "cp1250" || strName == "windows-1250")
        return true;
    return std::nullopt;
}

std::optional<char> ParseSex(std::string_view text)
{
    const std::string strSex = ToLowerAscii(text);
    // The letter comes back lowercased, so "M" gives 'm'.
    if (strSex == "m" || strSex == "k")
        return strSex.front();
    return std::nullopt;
}

std::optional<std::pair<int, int>> ParseLevels(std::string_view text)
{
    // Each level must be whole digits from 1 to 10; "0", "11" and "7x" give nullopt.
    const auto Level = [](std::string_view part) -> std::optional<int> {
        int nLevel = 0;
        const auto result = std::from_chars(part.data(), part.data() + part.size(), nLevel);
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() || nLevel < 1
            || nLevel > 10)
            return std::nullopt;
        return nLevel;
    };
    // The text before the first dash is the start and everything after it is the end, so "3-5-7"
    // fails because its end part "5-7" is not a whole number.
    const std::size_t nDash = text.find('-');
    const auto nFrom = Level(text.substr(0, nDash));
    // With no dash, a single level is both ends: "7" gives (7, 7).
    const auto nTo = nDash == std::string_view::npos ? nFrom : Level(text.substr(nDash + 1));
    // An empty side, as in "-5" or "7-", and a reversed range such as "9-3" are all rejected.
    if (!nFrom || !nTo || *nFrom > *nTo)
        return std::nullopt;
    return std::pair { *nFrom, *nTo };
}

std::optional<std::vector<int>> ParseNumbers(std::string_view text)
{
    std::vector<int> numbers;
    for (;;) {
        const std::size_t nComma = text.find(',');
        const std::string_view part = text.substr(0, nComma);
        int nNumber = 0;
        const auto result = std::from_chars(part.data(), part.data() + part.size(), nNumber);
        // One bad part rejects the whole list: zero, a sign, or an empty part as in "3,,7" or
        // "3,". Duplicates pass, so "3,3" gives {3, 3}, and no upper bound is checked.
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() || nNumber < 1)
            return std::nullopt;
        numbers.push_back(nNumber);
        if (nComma == std::string_view::npos)
            return numbers;
        text.remove_prefix(nComma + 1);
    }
}

std::string Printable(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string str;
    str.reserve(text.size());
    for (const char c : text) {
        const auto n = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable; only C0
        // controls and DEL are escaped.
        if (n >= 0x20 && n != 0x7F) {
            str += c;
            continue;
        }
        str += '\\';
        switch (c) {
        case '\n': str += 'n'; break;
        case '\r': str += 'r'; break;
        case '\t': str += 't'; break;
        // Other controls become two lowercase hex digits, so ESC gives "\x1b" and DEL gives
        // "\x7f".
        default:
            str += 'x';
            str += kHex[n >> 4];
            str += kHex[n & 0xF];
        }
    }
    return str;
}

std::string DataDirectory(std::string strDirectory)
{
    // An empty folder means the current directory; "data" becomes "data/", and "data/" stays as it
    // is.
    if (strDirectory.empty())
        return "./";
    if (strDirectory.back() != '/')
        strDirectory += '/';
    return strDirectory;
}
}
