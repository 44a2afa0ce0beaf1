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

    contacts.reserve(contacts.size() + static_cast<std::size_t>(std::min(nPlanned, nDrawable)));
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

        GeneratedContact contact;
        contact.nSpecialAbility = nLevel;
        contact.nReliability = m_Reliability.Level(random.Next());
        contact.pszText = description.pszText;
        contact.cSex = description.cSex;
        if (contact.cSex == 'n') {
            if (random.NextUnit() < 0.5) {
                contact.cSex = 'm';
            } else {
                contact.cSex = 'k';
                if (description.pszFemaleText)
                    contact.pszText = description.pszFemaleText;
            }
        }
        // An empty table still takes its random number; the name is then empty (-1).
        const int nSurnameDraw = random.Next();
        const int nSurnames = base.GetSurnameCount();
        contact.nSurnameIndex = nSurnames > 0 ? nSurnameDraw % nSurnames : -1;
        const int nFirstNames = base.GetFirstNameCount(contact.cSex);
        const int nFirstNameDraw = random.Next();
        contact.nFirstNameIndex = nFirstNames > 0 ? nFirstNameDraw % nFirstNames : -1;
        contacts.push_back(contact);
        ++nMade;
    }

    // Highest special ability first and, within a level, in the order drawn
    // (a stable sort, so that a seed gives the same report everywhere): with
    // ten keys, counting them gives each contact its place. The contacts then
    // move there in place, along the cycles of that permutation, so that no
    // second copy of them is needed.
    std::size_t nNext[12] = {}; // where the next contact of each level goes
    for (const GeneratedContact& contact : contacts)
        ++nNext[contact.nSpecialAbility];
    std::size_t nAt = 0;
    for (int nLevel = 10; nLevel >= 1; --nLevel)
        nAt += std::exchange(nNext[nLevel], nAt);
    std::vector<std::size_t> nPlace(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i)
        nPlace[i] = nNext[contacts[i].nSpecialAbility]++;
    for (std::size_t i = 0; i < contacts.size(); ++i)
        while (nPlace[i] != i) {
            const std::size_t j = nPlace[i];
            std::swap(contacts[i], contacts[j]);
            std::swap(nPlace[i], nPlace[j]);
        }
}
