#pragma once

#include <QString>

namespace ChartText {
// d in fixed-point notation with nDigits (1 to 17) significant digits and
// the trailing zeros after the decimal point removed; a point left at the
// end is removed too unless bKeepPoint. 15.2 and 6 for 15.2 and 6.0 with
// three digits; "1." for 1.0 with two digits when the point is kept.
QString FormatSignificant(double d, int nDigits, bool bKeepPoint);
}
