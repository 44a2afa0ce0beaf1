/*
 * Turns a count of curve samples into chart-style percentage text.
 */
#include "generation/SharePercent.h"

#include "platform/NumberText.h"

std::string FormatSharePercent(int nSamples)
{
    return NumberText::FixedSignificant(nSamples * 0.1, 3, false);
}
