#include "generation/ContactGenerator.h"

#include "generation/ContactDraw.h"
#include "platform/TickCount.h"

CContactGenerator::CContactGenerator()
    : CContactGenerator(GetTickCount32())
{ }

CContactGenerator::CContactGenerator(std::uint32_t nSeed)
{
    m_Random.Seed(nSeed);
}

void CContactGenerator::SetParams(bool bUseChances, const CurveValues& special, const CurveValues& reliability)
{
    m_bUseChances = bUseChances;
    m_SpecialCurve.Set(special);
    m_ReliabilityCurve.Set(reliability);
}

bool CContactGenerator::Generate(int nCount, ContactList& list)
{
    list.contacts.clear();
    list.nRequested = nCount;
    list.pTexts = m_Base.GetTexts();
    if (!m_Base.IsLoaded())
        return false;
    if (!m_DrawSource.IsBuilt())
        m_DrawSource.Build(m_Base);
    m_SpecialLevels.Update(m_SpecialCurve);
    m_ReliabilityLevels.Update(m_ReliabilityCurve);
    CContactDraw draw { m_Base, m_DrawSource, m_SpecialLevels, m_ReliabilityLevels, m_bUseChances };
    draw.Run(nCount, m_Random, list.contacts);
    return true;
}
