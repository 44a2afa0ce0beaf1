#pragma once

#include "generation/GeneratedContact.h"

#include <vector>

class CContactBase;
class CDrawPool;
class CLevelTable;
class CRandomSource;

// One generation: draws contacts from a loaded base with the level tables of
// two curves and the chances switch, each description at most once, and sorts
// them by special ability, highest first.
class CContactDraw final
{
public:
    // fullPools: each level's pool with all descriptions that fit the level,
    // from which each run starts.
    CContactDraw(const CContactBase& base, const CDrawPool (&fullPools)[11], const CLevelTable& special,
        const CLevelTable& reliability, bool bUseChances)
        : m_Base(base)
        , m_FullPools(fullPools)
        , m_Special(special)
        , m_Reliability(reliability)
        , m_bUseChances(bUseChances)
    { }

    // Appends up to nCount contacts. Fewer come out when the eligible
    // descriptions run short or none that remains can be drawn any more.
    void Run(int nCount, CRandomSource& random, std::vector<GeneratedContact>& contacts) const;

    // The special-ability span's eligible descriptions (by their level ranges).
    int CountEligible(int nSpanFrom, int nSpanTo) const;

private:
    const CContactBase& m_Base;
    const CDrawPool (&m_FullPools)[11];
    const CLevelTable& m_Special;
    const CLevelTable& m_Reliability;
    bool m_bUseChances;
};
