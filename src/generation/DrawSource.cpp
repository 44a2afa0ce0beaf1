#include "generation/DrawSource.h"

#include "base/ContactBase.h"
#include "generation/LevelTable.h"

#include <algorithm>

void CDrawSource::Build(const CContactBase& base)
{
    Clear();
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        m_FullPools[nLevel].Fill(base.GetLevelIndex(nLevel), base.GetLevelCount(nLevel));
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const ContactDescription& description = base.GetDescription(j);
        const int nFrom = Bucket(description.nLevelFrom);
        const int nTo = Bucket(description.nLevelTo);
        ++m_nByRange[nFrom][nTo];
        if (description.nChance > 0)
            ++m_nChancedByRange[nFrom][nTo];
    }
    m_bBuilt = true;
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
    const int(&nByRange)[12][12] = bUseChances ? m_nChancedByRange : m_nByRange;
    int nDrawable = 0;
    for (int nFrom = 0; nFrom <= 11; ++nFrom)
        for (int nTo = 0; nTo <= 11; ++nTo) {
            const int nLow = std::max(nFrom, nSpanFrom);
            const int nHigh = std::min(nTo, nSpanTo);
            if (nLow <= nHigh && nReachableUpTo[nHigh] - nReachableUpTo[nLow - 1] > 0)
                nDrawable += nByRange[nFrom][nTo];
        }
    return nDrawable;
}
