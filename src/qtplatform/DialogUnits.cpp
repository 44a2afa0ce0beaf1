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
    // Position and size are converted each on its own, as dialog templates are.
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(cx), ToPixelsY(cy));
}
}
