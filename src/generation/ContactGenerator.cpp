/*
 * Drives generations over the owned base. Each draw checks that a base is loaded and calls
 * Prepare, which builds the draw source once per base and refreshes both level tables. It then
 * builds a CContactDraw, with a CDrawFilter only when constraints, exclusions or a reroll require
 * one. Reroll and RerollName change a list in place and refuse a list whose text pointer differs
 * from the loaded base's. All calls share m_Random, so results depend on the order of calls as
 * well as the seed.
 */
#include "generation/ContactGenerator.h"

#include "generation/ContactDraw.h"

#include "platform/TickCount.h"
#include <algorithm>

CContactGenerator::CContactGenerator()
    : CContactGenerator(GetTickCount32())
{ }

CContactGenerator::CContactGenerator(std::uint32_t nSeed)
{
    m_Random.Seed(nSeed);
}

// Only stores the curves; the level tables are rebuilt from them by Prepare at the next draw.
void CContactGenerator::SetParams(bool bUseChances, const CurveValues& special, const CurveValues& reliability)
{
    m_bUseChances = bUseChances;
    m_SpecialCurve.Set(special);
    m_ReliabilityCurve.Set(reliability);
}

void CContactGenerator::Prepare()
{
    // Built at most once per base, because ForgetBase clears it on each load or free.
    if (!m_DrawSource.IsBuilt())
        m_DrawSource.Build(m_Base);
    m_SpecialLevels.Update(m_SpecialCurve);
    m_ReliabilityLevels.Update(m_ReliabilityCurve);
}

bool CContactGenerator::Generate(int nCount, ContactList& list)
{
    list.contacts.clear();
    list.nRequested = nCount;
    // Stays -1 on the unfiltered path; only the filtered branch counts the eligible descriptions.
    list.nAvailable = -1;
    list.discarded.clear();
    // Set before the loaded check; Reroll and RerollName compare this pointer to tell whether the
    // list belongs to the current base.
    list.pTexts = m_Base.GetTexts();
    if (!m_Base.IsLoaded())
        return false;
    Prepare();
    if (m_Constraints.IsNone() && m_Excluded.empty()) {
        CContactDraw draw { m_Base, m_DrawSource, m_SpecialLevels, m_ReliabilityLevels, m_bUseChances };
        draw.Run(nCount, m_Random, list.contacts);
    } else {
        const CDrawFilter filter(m_Base, m_Constraints, m_Excluded);
        CContactDraw draw { m_Base, m_DrawSource, m_SpecialLevels, m_ReliabilityLevels, m_bUseChances, &filter };
        draw.Run(nCount, m_Random, list.contacts);
        list.nAvailable = draw.CountEligible();
    }
    return true;
}

int CContactGenerator::Reroll(ContactList& list, const std::vector<int>& numbers)
{
    if (!m_Base.IsLoaded() || list.pTexts != m_Base.GetTexts())
        return 0;
    Prepare();
    // Exclusion set for the reroll: the generator's own exclusions, everything the list discarded
    // before, and every description it holds now.
    std::vector<int> excluded = m_Excluded;
    excluded.insert(excluded.end(), list.discarded.begin(), list.discarded.end());
    for (const GeneratedContact& contact : list.contacts)
        excluded.push_back(contact.nDescription);
    std::vector<GeneratedContact*> targets;
    // Targets follow the order of numbers, with duplicates and unknown numbers dropped; e.g.
    // numbers {3, 3, 9} on a list without number 9 gives one target.
    for (const int nNumber : numbers)
        for (GeneratedContact& contact : list.contacts)
            if (contact.nNumber == nNumber && std::find(targets.begin(), targets.end(), &contact) == targets.end())
                targets.push_back(&contact);
    const CDrawFilter filter(m_Base, m_Constraints, excluded);
    CContactDraw draw { m_Base, m_DrawSource, m_SpecialLevels, m_ReliabilityLevels, m_bUseChances, &filter };
    std::vector<GeneratedContact> drawn;
    // The unsorted draw lets drawn[i] pair with targets[i]; when fewer come back, the trailing
    // targets keep their contacts.
    draw.RunUnsorted(static_cast<int>(targets.size()), m_Random, drawn);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // The replaced description joins discarded, so later rerolls of this list cannot bring it
        // back.
        list.discarded.push_back(targets[i]->nDescription);
        // Drawn contacts come numbered 0, so the target's number is copied before the contact is
        // overwritten.
        drawn[i].nNumber = targets[i]->nNumber;
        *targets[i] = drawn[i];
    }
    return static_cast<int>(drawn.size());
}

bool CContactGenerator::RerollName(ContactList& list, int nNumber)
{
    if (!m_Base.IsLoaded() || list.pTexts != m_Base.GetTexts())
        return false;
    for (GeneratedContact& contact : list.contacts) {
        if (contact.nNumber != nNumber)
            continue;
        // The draw's own order: the surname's number first, then the first name's.
        const int nSurnameDraw = m_Random.Next();
        const int nSurnames = m_Base.GetSurnameCount();
        // With an empty table the index passed on is -1.
        contact.svSurname = m_Base.GetSurname(nSurnames > 0 ? nSurnameDraw % nSurnames : -1);
        const int nFirstNameDraw = m_Random.Next();
        const int nFirstNames = m_Base.GetFirstNameCount(contact.cSex);
        contact.svFirstName = m_Base.GetFirstName(contact.cSex, nFirstNames > 0 ? nFirstNameDraw % nFirstNames : -1);
        return true;
    }
    return false;
}

int CContactGenerator::CountEligible()
{
    if (!m_Base.IsLoaded())
        return -1;
    Prepare();
    // Always filtered here, even with no constraints or exclusions, unlike Generate's unfiltered
    // path.
    const CDrawFilter filter(m_Base, m_Constraints, m_Excluded);
    CContactDraw draw { m_Base, m_DrawSource, m_SpecialLevels, m_ReliabilityLevels, m_bUseChances, &filter };
    return draw.CountEligible();
}
