#include "base/ContactBase.h"

#include "base/DescriptionReader.h"
#include "base/FirstNameReader.h"
#include "base/HeaderTags.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
std::unique_ptr<char[]> CopyText(std::string_view text)
{
    auto psz = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(psz.get(), text.data(), text.size());
    psz[text.size()] = '\0';
    return psz;
}

// Counts saturate, so that even an absurdly long file cannot overflow an int;
// the storing pass stops at the same count.
void CountOne(int& nCount)
{
    if (nCount < INT_MAX)
        ++nCount;
}
} // namespace

CContactBase::~CContactBase()
{
    FreeBase();
}

int CContactBase::LoadBase(const char* pszDirectory)
{
    if (m_bLoaded)
        FreeBase();
    m_nSurnames = m_nMaleNames = m_nFemaleNames = m_nDescriptions = 0;
    m_LoadFailure = {};

    const std::string strDirectory = pszDirectory != nullptr ? pszDirectory : "";
    if (!ReadSurnames(strDirectory + "Nazw.frd") || !ReadFirstNames(strDirectory + "Imiona.frd")
        || !ReadDescriptions(strDirectory + "Opis.frd")) {
        FreeBase();
        return -1;
    }
    m_bLoaded = true;
    BuildLevelIndex();
    return 0;
}

bool CContactBase::ReadSurnames(const std::string& strPath)
{
    std::string bytes;
    if (!CDataFile::ReadAll(strPath, bytes, m_LoadFailure))
        return false;
    int nCount = 0;
    CDataFile::ForEachContentLine(bytes, [&](std::string_view, int) { CountOne(nCount); });
    m_pSurnames = std::make_unique<std::string[]>(static_cast<std::size_t>(nCount));
    CDataFile::ForEachContentLine(bytes, [&](std::string_view line, int) {
        if (m_nSurnames < nCount)
            m_pSurnames[Slot(m_nSurnames++)] = line;
    });
    return true;
}

bool CContactBase::ReadFirstNames(const std::string& strPath)
{
    std::string bytes;
    if (!CDataFile::ReadAll(strPath, bytes, m_LoadFailure))
        return false;
    int nMale = 0;
    int nFemale = 0;
    const auto ignore = [](NameSection, std::string_view, int) {};
    CFirstNameReader::Read(
        bytes,
        [&](NameSection section, std::string_view, int) {
            if (section == NameSection::Male)
                CountOne(nMale);
            else if (section == NameSection::Female)
                CountOne(nFemale);
        },
        ignore);
    m_pMaleNames = std::make_unique<std::string[]>(static_cast<std::size_t>(nMale));
    m_pFemaleNames = std::make_unique<std::string[]>(static_cast<std::size_t>(nFemale));
    CFirstNameReader::Read(
        bytes,
        [&](NameSection section, std::string_view name, int) {
            if (section == NameSection::Male && m_nMaleNames < nMale)
                m_pMaleNames[Slot(m_nMaleNames++)] = name;
            else if (section == NameSection::Female && m_nFemaleNames < nFemale)
                m_pFemaleNames[Slot(m_nFemaleNames++)] = name;
        },
        ignore);
    return true;
}

bool CContactBase::ReadDescriptions(const std::string& strPath)
{
    std::string bytes;
    if (!CDataFile::ReadAll(strPath, bytes, m_LoadFailure))
        return false;
    struct CCounter : CDescriptionReader::Events
    {
        int nCount = 0;
        void OnRecord(std::string_view, int, std::string_view, int) { CountOne(nCount); }
    } counter;
    CDescriptionReader::Read(bytes, counter);

    // Stores up to the counted number of records, each with its female text.
    struct CStorer : CDescriptionReader::Events
    {
        CContactBase& base;
        int nCount;
        bool bLastStored = false;

        CStorer(CContactBase& b, int n)
            : base(b)
            , nCount(n)
        { }

        void OnRecord(std::string_view header, int, std::string_view text, int)
        {
            bLastStored = base.m_nDescriptions < nCount;
            if (!bLastStored)
                return;
            const HeaderTags tags = HeaderTags::Read(header);
            ContactDescription& description = base.m_pDescriptions[Slot(base.m_nDescriptions++)];
            // HeaderTags decides which levels a range fits: none when reversed.
            const HeaderTags::LevelRange levels = tags.EffectiveLevels();
            description.nLevelFrom = levels.nFrom;
            description.nLevelTo = levels.nTo;
            description.cSex = tags.cSex;
            description.nChance = tags.nChance;
            description.pszText = CopyText(text);
        }
        void OnFemaleText(std::string_view text, int)
        {
            if (bLastStored)
                base.m_pDescriptions[Slot(base.m_nDescriptions - 1)].pszFemaleText = CopyText(text);
        }
    } storer(*this, counter.nCount);
    m_pDescriptions = std::make_unique<ContactDescription[]>(static_cast<std::size_t>(counter.nCount));
    CDescriptionReader::Read(bytes, storer);
    return true;
}

void CContactBase::BuildLevelIndex()
{
    m_nMaleDescriptions = 0;
    m_nFemaleDescriptions = 0;
    if (!m_bLoaded)
        return;

    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        m_nLevelCount[nLevel] = 0;
    for (int j = 0; j < m_nDescriptions; ++j)
        for (int nLevel = m_pDescriptions[Slot(j)].nLevelFrom; nLevel <= m_pDescriptions[Slot(j)].nLevelTo; ++nLevel)
            ++m_nLevelCount[nLevel];

    int nFilled[11] = {};
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        m_pLevelIndex[nLevel].reset();
        if (m_nLevelCount[nLevel] > 0)
            m_pLevelIndex[nLevel] = std::make_unique<int[]>(static_cast<std::size_t>(m_nLevelCount[nLevel]));
    }
    for (int j = 0; j < m_nDescriptions; ++j) {
        const ContactDescription& description = m_pDescriptions[Slot(j)];
        for (int nLevel = description.nLevelFrom; nLevel <= description.nLevelTo; ++nLevel)
            m_pLevelIndex[nLevel][Slot(nFilled[nLevel]++)] = j;
        if (description.cSex != 'k')
            ++m_nMaleDescriptions;
        if (description.cSex != 'm')
            ++m_nFemaleDescriptions;
    }
}

void CContactBase::FreeBase()
{
    for (auto& pLevel : m_pLevelIndex)
        pLevel.reset();
    m_pDescriptions.reset();
    m_pMaleNames.reset();
    m_pFemaleNames.reset();
    m_pSurnames.reset();
    m_nSurnames = m_nMaleNames = m_nFemaleNames = m_nDescriptions = 0;
    m_bLoaded = false;
}

bool CContactBase::GetStats(ContactBaseStats& stats) const
{
    if (!m_bLoaded)
        return false;
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        stats.nLevelCount[nLevel] = m_nLevelCount[nLevel];
    stats.nSurnames = m_nSurnames;
    stats.nMaleNames = m_nMaleNames;
    stats.nFemaleNames = m_nFemaleNames;
    stats.nDescriptions = m_nDescriptions;
    stats.nMaleDescriptions = m_nMaleDescriptions;
    stats.nFemaleDescriptions = m_nFemaleDescriptions;
    return true;
}

std::string_view CContactBase::GetSurname(int i) const
{
    return i >= 0 && i < m_nSurnames ? std::string_view(m_pSurnames[Slot(i)]) : std::string_view();
}

std::string_view CContactBase::GetFirstName(char cSex, int i) const
{
    // Any sex but 'm' takes a female name, a description's unknown code included.
    if (cSex == 'm')
        return i >= 0 && i < m_nMaleNames ? std::string_view(m_pMaleNames[Slot(i)]) : std::string_view();
    return i >= 0 && i < m_nFemaleNames ? std::string_view(m_pFemaleNames[Slot(i)]) : std::string_view();
}
