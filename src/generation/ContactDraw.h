#pragma once

#include "generation/ContactList.h"

#include <cstdint>
#include <vector>

class CContactBase;
class CDrawPool;
class CDrawFilter;
class CDrawSource;
class CLevelTable;
class CRandomSource;

// One generation: draws contacts from a loaded base with the level tables of
// two curves and the chances switch, each description at most once, and puts
// them in report order: by special ability, highest first.
class CContactDraw final
{
public:
    // source: what each run starts from, made from base; pFilter (may be
    // null: every description) limits what it may take.
    CContactDraw(const CContactBase& base, const CDrawSource& source, const CLevelTable& special,
        const CLevelTable& reliability, bool bUseChances, const CDrawFilter* pFilter = nullptr)
        : m_Base(base)
        , m_Source(source)
        , m_Special(special)
        , m_Reliability(reliability)
        , m_bUseChances(bUseChances)
        , m_pFilter(pFilter)
    { }

    // Fills contacts with up to nCount contacts, numbered from 1 in report
    // order. Fewer come out when the eligible descriptions run short or none
    // that remains can be drawn any more.
    void Run(int nCount, CRandomSource& random, std::vector<GeneratedContact>& contacts) const;

    // Draws up to nCount contacts in the order drawn, numbered 0: for
    // replacing contacts of a report.
    void RunUnsorted(int nCount, CRandomSource& random, std::vector<GeneratedContact>& contacts) const;

    // The descriptions a Run may take at most: how many the constraints and
    // the levels leave.
    int CountEligible() const;

private:
    // A contact as drawn, before its names and text are looked up: small, so
    // that the draw's working set stays in the cache.
    struct Drawn
    {
        int nDescription;
        int nSurname; // -1: no surname
        int nFirstName; // -1: no first name
        std::uint8_t nSpecialAbility; // 1..10
        std::uint8_t nReliability; // 1..10
        char cSex;
        bool bFemaleText; // the description's female text rather than its text
    };

    // The special-ability levels a draw may give, lowest first; empty when
    // nFrom > nTo.
    struct Span
    {
        int nFrom;
        int nTo;
    };
    Span LevelSpan() const;

    void Draw(int nCount, CRandomSource& random, std::vector<Drawn>& drawn) const;
    // Fills pools of the span with what the filter allows; returns the
    // counts of eligible and drawable descriptions.
    void FillFilteredPools(Span span, CDrawPool (&pools)[11], int& nEligible, int& nDrawable) const;
    void PutInReportOrder(const std::vector<Drawn>& drawn, std::vector<GeneratedContact>& contacts) const;
    GeneratedContact Named(const Drawn& contact) const;

    const CContactBase& m_Base;
    const CDrawSource& m_Source;
    const CLevelTable& m_Special;
    const CLevelTable& m_Reliability;
    bool m_bUseChances;
    const CDrawFilter* m_pFilter;
};
