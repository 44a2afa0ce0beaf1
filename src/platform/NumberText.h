#pragma once

#include <string>

namespace NumberText
{
// d in fixed-point notation with nDigits (1 to 17) significant digits, trailing
// zeros after the decimal point removed, and a point left at the end removed
// too unless bKeepPoint: 15.2 and 6 for 15.2 and 6.0 with three digits, "1."
// for 1.0 with two digits when the point is kept. Always a decimal point,
// whatever the process locale; "" for infinities and NaN.
std::string FixedSignificant(double d, int nDigits, bool bKeepPoint);
}
