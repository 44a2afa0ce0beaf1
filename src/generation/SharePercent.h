#pragma once

#include <string>

// A count of the 1000 curve samples as a percentage, written the way the curve
// chart labels its bars: one decimal, a zero decimal dropped (152 -> "15.2",
// 60 -> "6", 5 -> "0.5", 1000 -> "100"). Independent of the process locale.
std::string FormatSharePercent(int nSamples);
