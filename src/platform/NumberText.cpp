#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace NumberText
{
std::string FixedSignificant(double d, int nDigits, bool bKeepPoint)
{
    if (!std::isfinite(d))
        return std::string();
    nDigits = std::clamp(nDigits, 1, 17);
    int nDecimals = nDigits - 1;
    if (d != 0.0)
        nDecimals = std::max(0, nDigits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(d)))));
    // The largest double has 309 digits before the point.
    char szBuffer[400];
    const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, d, std::chars_format::fixed, nDecimals);
    std::string str(szBuffer, result.ptr);
    if (str.find('.') != std::string::npos) {
        while (str.back() == '0')
            str.pop_back();
        if (!bKeepPoint && str.back() == '.')
            str.pop_back();
    }
    return str;
}
}
