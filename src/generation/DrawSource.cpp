/*
 * Builds, once per base, the full pool of each level and two 12×12 tallies of descriptions by
 * bucketed lower and upper level: one tally of all of them, one of those with a chance above 0.
 * CountEligible and CountDrawable answer span questions from these 144 cells rather than from a
 * pass over the base. FillPools is static so that generations can fill their own filtered pools
 * the same way.
 */
#include "generation/DrawSource.h"

#include "base/ContactBase.h"
#include "generation/DrawConstraints.h"
#include "generation/LevelTable.h"

#include <algorithm>

void CDrawSource::Build(const CContactBase& base)
{
    // Build only ever increments the tallies, so they must start from zero.
    Clear();
    FillPools(base, 1, 10, nullptr, m_FullPools);
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const CContactBase::DrawFields& fields = base.GetDrawFields(j);
        const int nFrom = Bucket(fields.nLevelFrom);
        const int nTo = Bucket(fields.nLevelTo);
        ++m_nByRange[nFrom][nTo];
        if (fields.nChance > 0)
            ++m_nChancedByRange[nFrom][nTo];
    }
    m_bBuilt = true;
}

void CDrawSource::FillPools(
    const CContactBase& base, int nFrom, int nTo, const CDrawFilter* pFilter, CDrawPool (&pools)[11])
{
    // Two passes over the four-byte fields: each level's first and last
    // description give its pool's size, then each description is added.
    const int nCount = base.GetDescriptionCount();
    int nFirst[11] = {};
    int nLast[11];
    std::fill_n(nLast, 11, -1);
    for (int j = 0; j < nCount; ++j) {
        if (pFilter != nullptr && !pFilter->Allows(j))
            continue;
        const CContactBase::DrawFields& fields = base.GetDrawFields(j);
        const int nHigh = std::min<int>(fields.nLevelTo, nTo);
        for (int nLevel = std::max<int>(fields.nLevelFrom, nFrom); nLevel <= nHigh; ++nLevel) {
            // nLast still at -1 means this is the first description reaching the level, so it also
            // sets nFirst.
            if (nLast[nLevel] < 0)
                nFirst[nLevel] = j;
            nLast[nLevel] = j;
        }
    }
    // A level that no description fits keeps 0 and -1, so Start gives it no words and Finish
    // leaves it empty.
    for (int nLevel = std::max(nFrom, 1); nLevel <= std::min(nTo, 10); ++nLevel)
        pools[nLevel].Start(nFirst[nLevel], nLast[nLevel]);
    for (int j = 0; j < nCount; ++j) {
        if (pFilter != nullptr && !pFilter->Allows(j))
            continue;
        const CContactBase::DrawFields& fields = base.GetDrawFields(j);
        const int nHigh = std::min<int>(fields.nLevelTo, nTo);
        for (int nLevel = std::max<int>(fields.nLevelFrom, nFrom); nLevel <= nHigh; ++nLevel)
            pools[nLevel].Add(j);
    }
    for (int nLevel = std::max(nFrom, 1); nLevel <= std::min(nTo, 10); ++nLevel)
        pools[nLevel].Finish();
}

void CDrawSource::Clear()
{
    for (CDrawPool& pool : m_FullPools)
        pool = CDrawPool();
    std::fill_n(&m_nByRange[0][0], 12 * 12, 0);
    std::fill_n(&m_nChancedByRange[0][0], 12 * 12, 0);
    m_bBuilt = false;
}

int CDrawSource::CountEligible(int nSpanFrom, int nSpanTo) const
{
    int nEligible = 0;
    for (int nFrom = 0; nFrom <= 11; ++nFrom)
        for (int nTo = 0; nTo <= 11; ++nTo)
            if (nFrom < nSpanFrom ? nTo >= nSpanFrom : nFrom <= nSpanTo)
                nEligible += m_nByRange[nFrom][nTo];
    return nEligible;
}

int CDrawSource::CountDrawable(int nSpanFrom, int nSpanTo, const CLevelTable& special, bool bUseChances) const
{
    if (nSpanFrom > nSpanTo)
        return 0;
    // nReachableUpTo[L] counts the levels 1..L that some draw can give.
    int nReachableUpTo[11] = {};
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        nReachableUpTo[nLevel] = nReachableUpTo[nLevel - 1] + (special.IsReachable(nLevel) ? 1 : 0);
    // With chances on, only descriptions whose chance is above 0 can come, so that tally is used.
    const int(&nByRange)[12][12] = bUseChances ? m_nChancedByRange : m_nByRange;
    int nDrawable = 0;
    for (int nFrom = 0; nFrom <= 11; ++nFrom)
        for (int nTo = 0; nTo <= 11; ++nTo) {
            const int nLow = std::max(nFrom, nSpanFrom);
            const int nHigh = std::min(nTo, nSpanTo);
            // The difference of the prefix counts tells whether the overlap nLow..nHigh holds a
            // reachable level; e.g. with only levels 4 and 6 reachable, overlap 5..5 gives 1 - 1 =
            // 0 and is skipped.
            if (nLow <= nHigh && nReachableUpTo[nHigh] - nReachableUpTo[nLow - 1] > 0)
                nDrawable += nByRange[nFrom][nTo];
        }
    return nDrawable;
}
