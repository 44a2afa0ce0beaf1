#include "generation/DescriptionOdds.h"

#include "base/ContactBase.h"
#include "generation/LevelTable.h"

#include <algorithm>

std::vector<double> CDescriptionOdds::FirstDraw(const CContactBase& base, const CurveValues& special, bool bUseChances)
{
    std::vector<double> odds(static_cast<std::size_t>(std::max(base.GetDescriptionCount(), 0)), 0.0);
    LevelCurve curve;
    curve.Set(special);
    CLevelTable levels;
    levels.Update(curve);
    // How many of the random numbers give each level.
    int nHits[11] = {};
    for (int k = 0; k < CLevelTable::s_nEntries; ++k)
        ++nHits[levels.Level(k)];

    // A level with an empty pool is drawn again, so only the levels with
    // descriptions share the draw.
    double dEach[11] = {};
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        const int nPool = base.GetLevelCount(nLevel);
        if (nHits[nLevel] != 0 && nPool != 0)
            dEach[nLevel] = static_cast<double>(nHits[nLevel]) / nPool;
    }
    for (std::size_t i = 0; i < odds.size(); ++i) {
        const CContactBase::DrawFields& fields = base.GetDrawFields(static_cast<int>(i));
        for (int nLevel = fields.nLevelFrom; nLevel <= fields.nLevelTo; ++nLevel)
            odds[i] += dEach[nLevel];
    }
    // A description that is turned down is drawn again too: the chances
    // weigh the descriptions against each other.
    double dTotal = 0.0;
    for (std::size_t i = 0; i < odds.size(); ++i) {
        if (bUseChances)
            odds[i] *= std::clamp(base.GetDescription(static_cast<int>(i)).nChance, 0, 100) / 100.0;
        dTotal += odds[i];
    }
    if (dTotal > 0.0)
        for (double& dOdds : odds)
            dOdds /= dTotal;
    return odds;
}
