#pragma once

#include "generation/DrawPool.h"

class CContactBase;
class CDrawFilter;
class CLevelTable;

// What every generation from a base starts from, made once per base: each
// level's pool with all descriptions that fit the level, and the descriptions
// counted by level range, so that a generation counts those it may draw
// without reading every description.
class CDrawSource final
{
public:
    // Made from base's descriptions.
    void Build(const CContactBase& base);
    // Forgets the base: IsBuilt is false until the next Build.
    void Clear();
    bool IsBuilt() const { return m_bBuilt; }

    // Level nLevel's full pool (1..10).
    const CDrawPool& FullPool(int nLevel) const { return m_FullPools[nLevel]; }

    // The descriptions eligible for the special-ability span from nSpanFrom
    // to nSpanTo (levels 1..10, the first possibly above the last): a range
    // that starts below nSpanFrom counts when it reaches nSpanFrom, any other
    // when it starts no later than nSpanTo.
    int CountEligible(int nSpanFrom, int nSpanTo) const;

    // The descriptions some draw can give: a range that meets a level of the
    // span which the curve reaches and, with chances on, a chance above 0.
    int CountDrawable(int nSpanFrom, int nSpanTo, const CLevelTable& special, bool bUseChances) const;

    // Fills the pools of the levels nFrom..nTo with the descriptions that fit
    // each and that pFilter (may be null: every description) allows; the
    // other pools are left as they are.
    static void FillPools(
        const CContactBase& base, int nFrom, int nTo, const CDrawFilter* pFilter, CDrawPool (&pools)[11]);

private:
    // A level bound brought into 0..11: every comparison with a level of
    // 1..10 comes out as it does for the bound itself.
    static int Bucket(int nLevel) { return nLevel < 0 ? 0 : nLevel > 11 ? 11 : nLevel; }

    bool m_bBuilt = false;
    CDrawPool m_FullPools[11];
    // Descriptions by the buckets of their lower and upper level, all of
    // them and those with a chance above 0.
    int m_nByRange[12][12] = {};
    int m_nChancedByRange[12][12] = {};
};
