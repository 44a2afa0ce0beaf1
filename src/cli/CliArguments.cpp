#include "cli/CliArguments.h"

#include "platform/Scan.h"

#include <charconv>
#include <vector>

namespace CliArguments
{
std::optional<int> ParseInt(std::string_view text)
{
    int nValue = 0;
    const char* pEnd = text.data() + text.size();
    const char* pBegin = text.data();
    if (!text.empty() && text.front() == '+')
        ++pBegin;
    const auto result = std::from_chars(pBegin, pEnd, nValue);
    if (text.empty() || result.ec != std::errc() || result.ptr != pEnd)
        return std::nullopt;
    return nValue;
}

std::optional<std::uint32_t> ParseSeed(std::string_view text)
{
    std::uint32_t nValue = 0;
    const char* pEnd = text.data() + text.size();
    const auto result = std::from_chars(text.data(), pEnd, nValue);
    if (text.empty() || result.ec != std::errc() || result.ptr != pEnd)
        return std::nullopt;
    return nValue;
}

std::optional<CurveArgument> ParseCurve(std::string_view text)
{
    std::vector<double> values;
    std::size_t nStart = 0;
    for (;;) {
        const std::size_t nComma = text.find(',', nStart);
        const std::string_view part
            = text.substr(nStart, nComma == std::string_view::npos ? text.npos : nComma - nStart);
        double dValue = 0.0;
        if (part.empty() || Scan::IsSpace(part.front()) || Scan::Double(part, dValue) != part.size())
            return std::nullopt;
        values.push_back(dValue);
        if (nComma == std::string_view::npos)
            break;
        nStart = nComma + 1;
    }
    if (values.size() != 3)
        return std::nullopt;
    return CurveArgument { values[0], values[1], values[2] };
}

std::string DataDirectory(std::string strDirectory)
{
    if (strDirectory.empty())
        return "./";
    if (strDirectory.back() != '/')
        strDirectory += '/';
    return strDirectory;
}
}
