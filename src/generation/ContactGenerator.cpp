#include "generation/ContactGenerator.h"

#include "generation/ContactDraw.h"
#include "generation/ReportWriter.h"
#include "platform/TickCount.h"

CContactGenerator::CContactGenerator()
    : CContactGenerator(GetTickCount32())
{ }

CContactGenerator::CContactGenerator(std::uint32_t nSeed)
{
    m_Random.Seed(nSeed);
}

void CContactGenerator::SetParams(int bUseChances, double dSpecialStart, double dSpecialEnd,
    double dSpecialNonlinearity, double dReliabilityStart, double dReliabilityEnd, double dReliabilityNonlinearity)
{
    m_bUseChances = bUseChances;
    m_SpecialCurve.Set(dSpecialStart, dSpecialEnd, dSpecialNonlinearity);
    m_ReliabilityCurve.Set(dReliabilityStart, dReliabilityEnd, dReliabilityNonlinearity);
}

bool CContactGenerator::Draw(int nCount, std::vector<GeneratedContact>& contacts)
{
    contacts.clear();
    if (!m_Base.IsLoaded())
        return false;
    if (!m_DrawSource.IsBuilt())
        m_DrawSource.Build(m_Base);
    m_SpecialLevels.Update(m_SpecialCurve);
    m_ReliabilityLevels.Update(m_ReliabilityCurve);
    CContactDraw draw { m_Base, m_DrawSource, m_SpecialLevels, m_ReliabilityLevels, m_bUseChances != 0 };
    draw.Run(nCount, m_Random, contacts);
    return true;
}

void CContactGenerator::Generate(int nCount, std::string& strOut)
{
    std::vector<GeneratedContact> contacts;
    if (!Draw(nCount, contacts)) {
        strOut = "B\xB3\xB9"
                 "d!!!"; // "Błąd!!!"
        return;
    }
    CReportWriter::AppendReport(m_Base, contacts, nCount, strOut);
}

int CContactGenerator::CompareBySpecialAbility(const void* a, const void* b)
{
    return static_cast<const GeneratedContact*>(b)->nSpecialAbility
        - static_cast<const GeneratedContact*>(a)->nSpecialAbility;
}
