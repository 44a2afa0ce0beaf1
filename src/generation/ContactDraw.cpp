#include "generation/ContactDraw.h"

#include "base/ContactBase.h"
#include "generation/DrawConstraints.h"
#include "generation/DrawPool.h"
#include "generation/DrawSource.h"
#include "generation/LevelTable.h"
#include "platform/Prefetch.h"
#include "platform/RandomSource.h"

#include <algorithm>
#include <utility>

void CContactDraw::Run(int nCount, CRandomSource& random, std::vector<GeneratedContact>& contacts) const
{
    std::vector<Drawn> drawn;
    Draw(nCount, random, drawn);
    PutInReportOrder(drawn, contacts);
}

void CContactDraw::RunUnsorted(int nCount, CRandomSource& random, std::vector<GeneratedContact>& contacts) const
{
    std::vector<Drawn> drawn;
    Draw(nCount, random, drawn);
    contacts.clear();
    for (const Drawn& contact : drawn)
        contacts.push_back(Named(contact));
}

CContactDraw::Span CContactDraw::LevelSpan() const
{
    // The curve's levels at 0 and at 1 (32767 times the step is exactly 1),
    // lower first: a falling curve spans the same levels as a rising one.
    const int nAtZero = m_Special.Level(0);
    const int nAtOne = m_Special.Level(CRandomSource::s_nRandMax);
    Span span { std::min(nAtZero, nAtOne), std::max(nAtZero, nAtOne) };
    if (m_pFilter != nullptr) {
        span.nFrom = std::max(span.nFrom, m_pFilter->Constraints().nLevelFrom);
        span.nTo = std::min(span.nTo, m_pFilter->Constraints().nLevelTo);
    }
    return span;
}

int CContactDraw::CountEligible() const
{
    const Span span = LevelSpan();
    if (m_pFilter == nullptr)
        return m_Source.CountEligible(span.nFrom, span.nTo);
    CDrawPool pools[11];
    int nEligible = 0;
    int nDrawable = 0;
    FillFilteredPools(span, pools, nEligible, nDrawable);
    return nEligible;
}

void CContactDraw::FillFilteredPools(Span span, CDrawPool (&pools)[11], int& nEligible, int& nDrawable) const
{
    nEligible = 0;
    nDrawable = 0;
    if (span.nFrom > span.nTo)
        return;
    CDrawSource::FillPools(m_Base, span.nFrom, span.nTo, m_pFilter, pools);
    for (int j = 0; j < m_Base.GetDescriptionCount(); ++j) {
        if (!m_pFilter->Allows(j))
            continue;
        const CContactBase::DrawFields& fields = m_Base.GetDrawFields(j);
        // The same rule as the unfiltered count: a range that starts below
        // the span counts when it reaches it, any other when it starts in it.
        if (fields.nLevelFrom < span.nFrom ? fields.nLevelTo >= span.nFrom : fields.nLevelFrom <= span.nTo)
            ++nEligible;
        if (m_bUseChances && fields.nChance <= 0)
            continue;
        const int nLow = std::max<int>(fields.nLevelFrom, span.nFrom);
        const int nHigh = std::min<int>(fields.nLevelTo, span.nTo);
        for (int nLevel = nLow; nLevel <= nHigh; ++nLevel)
            if (m_Special.IsReachable(nLevel)) {
                ++nDrawable;
                break;
            }
    }
}

void CContactDraw::Draw(int nCount, CRandomSource& random, std::vector<Drawn>& drawn) const
{
    const CContactBase& base = m_Base;
    const CLevelTable& special = m_Special;
    const Span span = LevelSpan();

    CDrawPool pools[11];
    int nEligible = 0;
    // Descriptions that some attempt can still take: in the pool of a reachable
    // level and, with chances on, with a chance above 0. Each success takes one
    // of them, so the draw ends exactly when this reaches 0.
    int nDrawable = 0;
    if (m_pFilter != nullptr) {
        FillFilteredPools(span, pools, nEligible, nDrawable);
    } else {
        nEligible = m_Source.CountEligible(span.nFrom, span.nTo);
        if (span.nFrom <= span.nTo)
            for (int nLevel = span.nFrom; nLevel <= span.nTo; ++nLevel)
                pools[nLevel] = m_Source.FullPool(nLevel);
        nDrawable = m_Source.CountDrawable(span.nFrom, span.nTo, special, m_bUseChances);
    }
    const int nPlanned = nCount <= 0 ? 0 : std::min(nCount, nEligible);
    if (nPlanned == 0)
        return;
    const char cSex = m_pFilter != nullptr ? m_pFilter->Constraints().cSex : '\0';

    drawn.reserve(static_cast<std::size_t>(std::min(nPlanned, nDrawable)));
    int nMade = 0;
    while (nMade < nPlanned && nDrawable > 0) {
        const int nLevel = special.Level(random.Next());
        CDrawPool& pool = pools[nLevel];
        if (pool.Size() == 0)
            continue;
        const int nChosen = pool.At(random.NextBelow(pool.Size()));
        // The draw reads only the packed fields; the text is looked up once
        // the contacts are in report order.
        const CContactBase::DrawFields& fields = base.GetDrawFields(nChosen);
        if (m_bUseChances && fields.nChance < 100 && fields.nChance <= random.NextBelow(100))
            continue;

        for (int nRangeLevel = fields.nLevelFrom; nRangeLevel <= fields.nLevelTo; ++nRangeLevel)
            pools[nRangeLevel].Withdraw(nChosen);
        --nDrawable;

        Drawn contact;
        contact.nDescription = nChosen;
        contact.nSpecialAbility = static_cast<std::uint8_t>(nLevel);
        contact.nReliability = static_cast<std::uint8_t>(m_Reliability.Level(random.Next()));
        contact.cSex = fields.cSex;
        contact.bFemaleText = false;
        if (contact.cSex == 'n') {
            // A sex the user asked for takes no random number.
            if (cSex != '\0' ? cSex == 'm' : random.NextUnit() < 0.5) {
                contact.cSex = 'm';
            } else {
                contact.cSex = 'k';
                contact.bFemaleText = true;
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

GeneratedContact CContactDraw::Named(const Drawn& contact) const
{
    GeneratedContact named;
    named.nSpecialAbility = contact.nSpecialAbility;
    named.nReliability = contact.nReliability;
    named.nDescription = contact.nDescription;
    named.cSex = contact.cSex;
    named.svFirstName = m_Base.GetFirstName(contact.cSex, contact.nFirstName);
    named.svSurname = m_Base.GetSurname(contact.nSurname);
    const ContactDescription description = m_Base.GetDescription(contact.nDescription);
    named.svText = contact.bFemaleText && description.pszFemaleText != nullptr
        ? std::string_view(description.pszFemaleText, static_cast<std::size_t>(description.nFemaleTextLength))
        : std::string_view(description.pszText, static_cast<std::size_t>(description.nTextLength));
    return named;
}

void CContactDraw::PutInReportOrder(const std::vector<Drawn>& drawn, std::vector<GeneratedContact>& contacts) const
{
    // Highest special ability first and, within a level, in the order drawn
    // (a stable order, so that a seed gives the same report everywhere): with
    // ten keys, counting them gives each contact its place. The places go
    // into a small array first, so that the contacts, large with their
    // names, are each written once, one after the other.
    std::size_t nNext[12] = {}; // where the next contact of each level goes
    for (const Drawn& contact : drawn)
        ++nNext[contact.nSpecialAbility];
    std::size_t nAt = 0;
    for (int nLevel = 10; nLevel >= 1; --nLevel)
        nAt += std::exchange(nNext[nLevel], nAt);
    std::vector<const Drawn*> inOrder(drawn.size());
    for (const Drawn& contact : drawn)
        inOrder[nNext[contact.nSpecialAbility]++] = &contact;

    contacts.clear();
    contacts.reserve(drawn.size());
    // The descriptions come at random: each is fetched a few contacts ahead.
    constexpr std::size_t nAhead = 8;
    for (std::size_t nPlace = 0; nPlace < inOrder.size(); ++nPlace) {
        if (nPlace + 2 * nAhead < inOrder.size())
            Prefetch(m_Base.GetTextPlace(inOrder[nPlace + 2 * nAhead]->nDescription));
        if (nPlace + nAhead < inOrder.size())
            Prefetch(m_Base.GetTextStart(inOrder[nPlace + nAhead]->nDescription));
        contacts.push_back(Named(*inOrder[nPlace]));
        contacts.back().nNumber = static_cast<int>(nPlace) + 1;
    }
}
