#include "base/ContactBase.h"

#include "base/DescriptionReader.h"
#include "base/FirstNameReader.h"
#include "base/HeaderTags.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace
{
// Counts saturate, so that even an absurdly long file cannot overflow an int;
// the storing pass stops at the same count.
void CountOne(int& nCount)
{
    if (nCount < INT_MAX)
        ++nCount;
}

// Keeps lines of a file's buffer where they are, in file order: each kept line
// is moved down to just behind the one kept before it and NUL-terminated. A
// line never moves up, and its NUL lands at the latest on its own line end or
// on the spare byte behind the file, so the bytes still to be read are never
// touched. What lies between the kept lines and the reading position has been
// read and is not needed: it is given back while the reading goes on, which
// keeps the load's peak memory near the size of what it keeps.
class CLineKeeper final
{
public:
    explicit CLineKeeper(CPageMemory& buffer)
        : m_Buffer(buffer)
    { }

    // line lies in the buffer, behind every line kept before it.
    std::string_view Keep(std::string_view line)
    {
        char* pKept = m_Buffer.Data() + m_nKept;
        std::memmove(pKept, line.data(), line.size());
        pKept[line.size()] = '\0';
        m_nKept += line.size() + 1;
        // Whole huge pages only, which the kernel frees without splitting.
        const std::size_t nRead = static_cast<std::size_t>(line.data() - m_Buffer.Data()) + line.size();
        const std::size_t nReadPages = nRead / s_nPage * s_nPage;
        if (nReadPages > m_nDiscarded) {
            m_Buffer.Discard(std::max((m_nKept + s_nPage - 1) / s_nPage * s_nPage, m_nDiscarded), nReadPages);
            m_nDiscarded = nReadPages;
        }
        return std::string_view(pKept, line.size());
    }

    // Gives back everything behind the kept lines.
    void Finish() { m_Buffer.Discard(m_nKept, m_Buffer.Size()); }

private:
    static constexpr std::size_t s_nPage = CPageMemory::s_nHugePage;

    CPageMemory& m_Buffer;
    std::size_t m_nKept = 0; // bytes of kept lines, NULs included
    std::size_t m_nDiscarded = 0; // everything from the kept lines to here is given back
};
} // namespace

CContactBase::~CContactBase()
{
    FreeBase();
}

int CContactBase::LoadBase(const char* pszDirectory)
{
    FreeBase();
    m_LoadFailure = {};

    const std::string strDirectory = pszDirectory != nullptr ? pszDirectory : "";
    using Reader = bool (CContactBase::*)(const std::string&);
    const std::pair<const char*, Reader> files[] = {
        { "Nazw.frd", &CContactBase::ReadSurnames },
        { "Imiona.frd", &CContactBase::ReadFirstNames },
        { "Opis.frd", &CContactBase::ReadDescriptions },
    };
    std::string strPath;
    try {
        for (const auto& [pszName, read] : files) {
            strPath = strDirectory + pszName;
            if (!(this->*read)(strPath)) {
                FreeBase();
                return -1;
            }
        }
        m_bLoaded = true;
        BuildLevelIndex(); // strPath still names Opis.frd, whose index this is
    } catch (const std::bad_alloc&) {
        // Tables too large for the memory: the file is refused like one that
        // cannot be read.
        FreeBase();
        m_LoadFailure = { std::move(strPath), std::strerror(ENOMEM) };
        return -1;
    }
    return 0;
}

bool CContactBase::ReadSurnames(const std::string& strPath)
{
    std::string_view bytes;
    if (!CDataFile::ReadAll(strPath, m_SurnameFile, bytes, m_LoadFailure))
        return false;
    const CDataFile::Content content(bytes);
    int nCount = 0;
    CDataFile::ForEachContentLine(content, [&](std::string_view, int) { CountOne(nCount); });
    m_pSurnames = std::make_unique<std::string_view[]>(Slot(nCount));
    CLineKeeper keeper(m_SurnameFile);
    CDataFile::ForEachContentLine(content, [&](std::string_view line, int) {
        if (m_nSurnames < nCount)
            m_pSurnames[Slot(m_nSurnames++)] = keeper.Keep(line);
    });
    keeper.Finish();
    return true;
}

bool CContactBase::ReadFirstNames(const std::string& strPath)
{
    std::string_view bytes;
    if (!CDataFile::ReadAll(strPath, m_FirstNameFile, bytes, m_LoadFailure))
        return false;
    const CDataFile::Content content(bytes);
    int nMale = 0;
    int nFemale = 0;
    const auto ignore = [](NameSection, std::string_view, int) {};
    CFirstNameReader::Read(
        content,
        [&](NameSection section, std::string_view, int) {
            if (section == NameSection::Male)
                CountOne(nMale);
            else if (section == NameSection::Female)
                CountOne(nFemale);
        },
        ignore);
    m_pMaleNames = std::make_unique<std::string_view[]>(Slot(nMale));
    m_pFemaleNames = std::make_unique<std::string_view[]>(Slot(nFemale));
    CLineKeeper keeper(m_FirstNameFile);
    CFirstNameReader::Read(
        content,
        [&](NameSection section, std::string_view name, int) {
            if (section == NameSection::Male && m_nMaleNames < nMale)
                m_pMaleNames[Slot(m_nMaleNames++)] = keeper.Keep(name);
            else if (section == NameSection::Female && m_nFemaleNames < nFemale)
                m_pFemaleNames[Slot(m_nFemaleNames++)] = keeper.Keep(name);
        },
        ignore);
    keeper.Finish();
    return true;
}

bool CContactBase::ReadDescriptions(const std::string& strPath)
{
    std::string_view bytes;
    if (!CDataFile::ReadAll(strPath, m_DescriptionFile, bytes, m_LoadFailure))
        return false;
    const CDataFile::Content content(bytes);
    struct CCounter : CDescriptionReader::Events
    {
        int nCount = 0;
        void OnRecord(std::string_view, int, std::string_view, int) { CountOne(nCount); }
    } counter;
    CDescriptionReader::Read(content, counter);

    // Stores up to the counted number of records, each with its female text.
    struct CStorer : CDescriptionReader::Events
    {
        CContactBase& base;
        int nCount;
        CLineKeeper keeper;
        bool bLastStored = false;

        CStorer(CContactBase& b, int n)
            : base(b)
            , nCount(n)
            , keeper(b.m_DescriptionFile)
        { }

        void OnRecord(std::string_view header, int, std::string_view text, int)
        {
            bLastStored = base.m_nDescriptions < nCount;
            if (!bLastStored)
                return;
            const HeaderTags tags = HeaderTags::Read(header);
            ContactDescription& description
                = *new (&base.m_pDescriptions[Slot(base.m_nDescriptions++)]) ContactDescription;
            // HeaderTags decides which levels a range fits: none when reversed.
            const HeaderTags::LevelRange levels = tags.EffectiveLevels();
            description.nLevelFrom = levels.nFrom;
            description.nLevelTo = levels.nTo;
            description.cSex = tags.cSex;
            description.nChance = tags.nChance;
            description.pszText = keeper.Keep(text).data();
        }
        void OnFemaleText(std::string_view text, int)
        {
            if (bLastStored)
                base.m_pDescriptions[Slot(base.m_nDescriptions - 1)].pszFemaleText = keeper.Keep(text).data();
        }
    } storer(*this, counter.nCount);
    // Each record is made as it is stored, so the table's pages fill while
    // the buffer behind the kept texts is given back.
    static_assert(std::is_trivially_destructible_v<ContactDescription>, "FreeBase only releases the memory");
    if (!m_DescriptionTable.Allocate(Slot(counter.nCount) * sizeof(ContactDescription)))
        throw std::bad_alloc();
    m_pDescriptions = reinterpret_cast<ContactDescription*>(m_DescriptionTable.Data());
    CDescriptionReader::Read(content, storer);
    storer.keeper.Finish();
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
            m_pLevelIndex[nLevel] = std::make_unique_for_overwrite<int[]>(Slot(m_nLevelCount[nLevel]));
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
    m_pDescriptions = nullptr;
    m_DescriptionTable.Free();
    m_pMaleNames.reset();
    m_pFemaleNames.reset();
    m_pSurnames.reset();
    m_SurnameFile.Free();
    m_FirstNameFile.Free();
    m_DescriptionFile.Free();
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
    return i >= 0 && i < m_nSurnames ? m_pSurnames[Slot(i)] : std::string_view();
}

std::string_view CContactBase::GetFirstName(char cSex, int i) const
{
    // Any sex but 'm' takes a female name, a description's unknown code included.
    if (cSex == 'm')
        return i >= 0 && i < m_nMaleNames ? m_pMaleNames[Slot(i)] : std::string_view();
    return i >= 0 && i < m_nFemaleNames ? m_pFemaleNames[Slot(i)] : std::string_view();
}
