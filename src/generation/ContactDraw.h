#pragma once

#include "generation/GeneratedContact.h"

#include <vector>

class CContactBase;
class CDrawSource;
class CLevelTable;
class CRandomSource;

// One generation: draws contacts from a loaded base with the level tables of
// two curves and the chances switch, each description at most once, and sorts
// them by special ability, highest first.
class CContactDraw final
{
public:
    // source: what each run starts from, made from base.
    CContactDraw(const CContactBase& base, const CDrawSource& source, const CLevelTable& special,
        const CLevelTable& reliability, bool bUseChances)
        : m_Base(base)
        , m_Source(source)
        , m_Special(special)
        , m_Reliability(reliability)
        , m_bUseChances(bUseChances)
    { }

    // Appends up to nCount contacts. Fewer come out when the eligible
    // descriptions run short or none that remains can be drawn any more.
    void Run(int nCount, CRandomSource& random, std::vector<GeneratedContact>& contacts) const;

private:
    const CContactBase& m_Base;
    const CDrawSource& m_Source;
    const CLevelTable& m_Special;
    const CLevelTable& m_Reliability;
    bool m_bUseChances;
};
