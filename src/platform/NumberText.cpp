/*
 * Formats a double with a given number of significant digits. The digit count becomes a count of
 * decimals, the value is printed in fixed notation, and trailing zeros are trimmed.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string_view>

namespace NumberText
{
std::string FixedSignificant(double d, int nDigits, bool bKeepPoint)
{
    if (!std::isfinite(d))
        return std::string();
    nDigits = std::clamp(nDigits, 1, 17);
    int nDecimals = nDigits - 1;
    // Decimals are nDigits - 1 minus the decimal exponent. For 15.2 with 3 digits, floor(log10
    // 15.2) is 1, so 3 - 1 - 1 gives 1 decimal and "15.2". For 12345 with 3 digits the count would
    // be -2, held at 0, giving "12345". Zero keeps nDigits - 1 decimals.
    if (d != 0.0)
        nDecimals = std::max(0, nDigits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(d)))));
    // The largest double has 309 digits before the point.
    char szBuffer[400];
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, d, std::chars_format::fixed, nDecimals);
    std::string str(szBuffer, result.ptr);
#else
    // A standard library without floating-point to_chars: printf gives the
    // same digits, but with the locale's decimal point.
    const int nWritten = std::snprintf(szBuffer, sizeof szBuffer, "%.*f", nDecimals, d);
    std::string str(szBuffer, static_cast<std::size_t>(std::clamp(nWritten, 0, static_cast<int>(sizeof szBuffer) - 1)));
    const std::string_view svPoint = localeconv()->decimal_point;
    if (const std::size_t nPoint = str.find(svPoint); !svPoint.empty() && nPoint != std::string::npos)
        str.replace(nPoint, svPoint.size(), ".");
#endif
    // Zeros are trimmed only when there is a point, so "100" keeps its zeros.
    if (str.find('.') != std::string::npos) {
        while (str.back() == '0')
            str.pop_back();
        if (!bKeepPoint && str.back() == '.')
            str.pop_back();
    }
    return str;
}
}
