#include "generation/ContactDraw.h"

#include "base/ContactBase.h"
#include "generation/DrawPool.h"
#include "generation/DrawSource.h"
#include "generation/LevelTable.h"
#include "platform/RandomSource.h"

#include <algorithm>
#include <utility>

void CContactDraw::Run(int nCount, CRandomSource& random, std::vector<GeneratedContact>& contacts) const
{
    std::vector<Drawn> drawn;
    Draw(nCount, random, drawn);
    PutInReportOrder(drawn, contacts);
}

void CContactDraw::Draw(int nCount, CRandomSource& random, std::vector<Drawn>& drawn) const
{
    const CContactBase& base = m_Base;
    const CLevelTable& special = m_Special;

    // The curve's levels at 0 and at 1 (32767 times the step is exactly 1).
    const int nSpanFrom = special.Level(0);
    const int nSpanTo = special.Level(CRandomSource::s_nRandMax);
    const int nEligible = m_Source.CountEligible(nSpanFrom, nSpanTo);
    const int nPlanned = nCount <= 0 ? 0 : std::min(nCount, nEligible);
    if (nPlanned == 0)
        return;

    CDrawPool pools[11];
    if (nSpanFrom <= nSpanTo)
        for (int nLevel = nSpanFrom; nLevel <= nSpanTo; ++nLevel)
            pools[nLevel] = m_Source.FullPool(nLevel);

    // Descriptions that some attempt can still take: in the pool of a reachable
    // level and, with chances on, with a chance above 0. Each success takes one
    // of them, so the draw ends exactly when this reaches 0.
    int nDrawable = m_Source.CountDrawable(nSpanFrom, nSpanTo, special, m_bUseChances);

    drawn.reserve(static_cast<std::size_t>(std::min(nPlanned, nDrawable)));
    int nMade = 0;
    while (nMade < nPlanned && nDrawable > 0) {
        const int nLevel = special.Level(random.Next());
        CDrawPool& pool = pools[nLevel];
        if (pool.Size() == 0)
            continue;
        const int nChosen = pool.At(random.NextBelow(pool.Size()));
        const ContactDescription& description = base.GetDescription(nChosen);
        if (m_bUseChances && description.nChance < 100 && description.nChance <= random.NextBelow(100))
            continue;

        for (int nRangeLevel = description.nLevelFrom; nRangeLevel <= description.nLevelTo; ++nRangeLevel)
            pools[nRangeLevel].Withdraw(nChosen);
        --nDrawable;

        Drawn contact;
        contact.nDescription = nChosen;
        contact.nSpecialAbility = static_cast<signed char>(nLevel);
        contact.nReliability = static_cast<signed char>(m_Reliability.Level(random.Next()));
        contact.pszText = description.pszText;
        contact.nTextLength = description.nTextLength;
        contact.cSex = description.cSex;
        if (contact.cSex == 'n') {
            if (random.NextUnit() < 0.5) {
                contact.cSex = 'm';
            } else {
                contact.cSex = 'k';
                if (description.pszFemaleText) {
                    contact.pszText = description.pszFemaleText;
                    contact.nTextLength = description.nFemaleTextLength;
                }
            }
        }
        // An empty table still takes its random number; the name is then empty (-1).
        const int nSurnameDraw = random.Next();
        const int nSurnames = base.GetSurnameCount();
        contact.nSurname = nSurnames > 0 ? nSurnameDraw % nSurnames : -1;
        const int nFirstNames = base.GetFirstNameCount(contact.cSex);
        const int nFirstNameDraw = random.Next();
        contact.nFirstName = nFirstNames > 0 ? nFirstNameDraw % nFirstNames : -1;
        drawn.push_back(contact);
        ++nMade;
    }
}

void CContactDraw::PutInReportOrder(const std::vector<Drawn>& drawn, std::vector<GeneratedContact>& contacts) const
{
    // Highest special ability first and, within a level, in the order drawn
    // (a stable order, so that a seed gives the same report everywhere): with
    // ten keys, counting them gives each contact its place, and it is written
    // there with its names.
    std::size_t nNext[12] = {}; // where the next contact of each level goes
    for (const Drawn& contact : drawn)
        ++nNext[contact.nSpecialAbility];
    std::size_t nAt = 0;
    for (int nLevel = 10; nLevel >= 1; --nLevel)
        nAt += std::exchange(nNext[nLevel], nAt);

    contacts.assign(drawn.size(), GeneratedContact());
    for (const Drawn& contact : drawn) {
        const std::size_t nPlace = nNext[contact.nSpecialAbility]++;
        GeneratedContact& placed = contacts[nPlace];
        placed.nNumber = static_cast<int>(nPlace) + 1;
        placed.nSpecialAbility = contact.nSpecialAbility;
        placed.nReliability = contact.nReliability;
        placed.nDescription = contact.nDescription;
        placed.cSex = contact.cSex;
        placed.svFirstName = m_Base.GetFirstName(contact.cSex, contact.nFirstName);
        placed.svSurname = m_Base.GetSurname(contact.nSurname);
        placed.svText = std::string_view(contact.pszText, static_cast<std::size_t>(contact.nTextLength));
    }
}
