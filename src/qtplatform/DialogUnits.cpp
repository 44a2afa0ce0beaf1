#include "qtplatform/DialogUnits.h"

#include <cstdint>
#include <cstdlib>

namespace DialogUnits
{
int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    const std::int64_t nProduct = static_cast<std::int64_t>(nNumber) * nNumerator;
    const std::int64_t nHalf = std::llabs(nDenominator) / 2;
    const bool bNegative = (nProduct < 0) != (nDenominator < 0);
    const std::int64_t nQuotient = (std::llabs(nProduct) + nHalf) / std::llabs(nDenominator);
    return static_cast<int>(bNegative ? -nQuotient : nQuotient);
}

int ToPixelsX(int nDialogUnits)
{
    return MulDiv(nDialogUnits, kBaseUnitX, 4);
}

int ToPixelsY(int nDialogUnits)
{
    return MulDiv(nDialogUnits, kBaseUnitY, 8);
}

QRect ToPixels(int x, int y, int cx, int cy)
{
    // Each edge is converted on its own, so that controls that meet in dialog
    // units meet in pixels too and a size never gains a rounding pixel.
    QRect rect;
    rect.setCoords(ToPixelsX(x), ToPixelsY(y), ToPixelsX(x + cx) - 1, ToPixelsY(y + cy) - 1);
    return rect;
}
}
