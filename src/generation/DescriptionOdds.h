#pragma once

#include "generation/LevelCurve.h"

#include <vector>

class CContactBase;

// How likely a generation is to give each description of a base as one
// contact, for tables that draw from the base by weight. A draw takes a
// special-ability level through the curve, one description of that level's
// pool, each alike, and keeps it with its chance (when chances count).
class CDescriptionOdds final
{
public:
    // One probability per description of base, in its order; they add up to
    // 1, or are all 0 when no description can be drawn. A description's
    // level range counts only where the curve reaches, and one with a chance
    // of 0 (chances on) never comes.
    static std::vector<double> FirstDraw(const CContactBase& base, const CurveValues& special, bool bUseChances);
};
