/*
 * Formats a double with a given count of significant digits: the count becomes a number of
 * decimals from the value's magnitude, snprintf prints it in fixed point, and trailing zeros after
 * the point are trimmed.
 */
#include "charts/ChartText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace ChartText {
QString FormatSignificant(double d, int nDigits, bool bKeepPoint)
{
    if (!std::isfinite(d))
        return QString();
    nDigits = std::clamp(nDigits, 1, 17);
    int nDecimals = nDigits - 1;
    // For 15.2 with 3 digits, floor(log10 15.2) is 1, so 1 decimal; for 1234.0 with 2, max(0, -2)
    // gives 0 decimals.
    if (d != 0.0)
        nDecimals = std::max(0, nDigits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(d)))));
    // The largest double has 309 digits before the point.
    char szBuffer[400];
    std::snprintf(szBuffer, sizeof szBuffer, "%.*f", nDecimals, d);
    std::string str(szBuffer);
    if (str.find('.') != std::string::npos) {
        while (str.back() == '0')
            str.pop_back();
        if (!bKeepPoint && str.back() == '.')
            str.pop_back();
    }
    return QString::fromStdString(str);
}
}
