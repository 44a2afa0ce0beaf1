/*
 * Turns a number from 0 to 1 into a level through a straight or exponential curve. Set derives the
 * coefficients once, GetValue and GetLevel use them, and GetDistribution samples the level at a
 * thousand points.
 */
#include "generation/LevelCurve.h"

#include <cmath>

void LevelCurve::Set(double dStartValue, double dEndValue, double dNonlinearityValue)
{
    dStart = dStartValue;
    dEnd = dEndValue;
    dNonlinearity = dNonlinearityValue;
    if (dNonlinearity == 0.0) {
        dScale = dEnd - dStart;
        dOffset = dStart;
    } else {
        // Chosen so that x = 0 gives dScale - dOffset = dStart and x = 1 gives dScale * (exp(k) -
        // 1) + dStart = dEnd.
        dScale = (dStart - dEnd) / (1.0 - std::exp(dNonlinearity));
        dOffset = dScale - dStart;
    }
}

double LevelCurve::GetValue(double x) const
{
    if (dNonlinearity == 0.0)
        return x * dScale + dOffset;
    return dScale * std::exp(dNonlinearity * x) - dOffset;
}

int LevelCurve::GetLevel(double x) const
{
    const double dHalfUp = GetValue(x) + 0.5;
    const double dRounded = std::floor(dHalfUp);
    // Compared as doubles, so that huge and infinite values never pass
    // through an out-of-range conversion to int.
    if (!(dRounded >= 1.0))
        return 1; // below 1, or NaN
    if (dRounded > 10.0)
        return 10;
    return static_cast<int>(dRounded);
}

void LevelCurve::GetDistribution(int (&nCounts)[11]) const
{
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        nCounts[nLevel] = 0;
    // GetLevel returns only 1..10, so index 0 is never incremented.
    for (int i = 0; i < 1000; ++i)
        ++nCounts[GetLevel(i * 0.001)];
}
