#include "base/ContactBase.h"

#include "base/DataFile.h"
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

bool CContactBase::LoadBase(const std::string& strDirectory)
{
    const FillFile read = [](const void* pDirectory, DataFileId file, CPageMemory& buffer, std::string_view& bytes,
                              std::string& strReason) {
        const std::string strPath = *static_cast<const std::string*>(pDirectory) + DataFileName(file);
        return CDataFile::ReadSettled(strPath, buffer, bytes, strReason);
    };
    return Load(read, &strDirectory, strDirectory);
}

bool CContactBase::LoadFromMemory(const Files& files)
{
    const FillFile copy = [](const void* pFiles, DataFileId file, CPageMemory& buffer, std::string_view& bytes,
                              std::string& strReason) {
        const Files& source = *static_cast<const Files*>(pFiles);
        const std::string_view svSource = file == DataFileId::Descriptions ? source.svDescriptions
            : file == DataFileId::FirstNames                               ? source.svFirstNames
                                                                           : source.svSurnames;
        return CDataFile::CopyAll(svSource, buffer, bytes, strReason);
    };
    return Load(copy, &files, std::string());
}

bool CContactBase::Load(FillFile fill, const void* pSource, const std::string& strDirectory)
{
    FreeBase();
    m_LoadFailure = {};

    // Surnames first and descriptions last, each file read and taken apart
    // before the next is read, so that at most one whole file is in memory.
    using Reader = void (CContactBase::*)(std::string_view);
    const std::pair<DataFileId, Reader> files[] = {
        { DataFileId::Surnames, &CContactBase::ReadSurnames },
        { DataFileId::FirstNames, &CContactBase::ReadFirstNames },
        { DataFileId::Descriptions, &CContactBase::ReadDescriptions },
    };
    DataFileId current = DataFileId::Surnames;
    try {
        m_pTexts = std::make_shared<Texts>();
        for (const auto& [file, read] : files) {
            current = file;
            CPageMemory& buffer = file == DataFileId::Surnames ? m_pTexts->surnames
                : file == DataFileId::FirstNames               ? m_pTexts->firstNames
                                                               : m_pTexts->descriptions;
            std::string_view bytes;
            std::string strReason;
            if (!fill(pSource, file, buffer, bytes, strReason)) {
                FreeBase();
                m_LoadFailure = { file, strDirectory + DataFileName(file), std::move(strReason) };
                return false;
            }
            // Read in whichever encoding the file is in, kept in one.
            (this->*read)(CDataFile::ToCp1250(buffer, bytes, CDataFile::DetectEncoding(bytes)));
        }
        m_bLoaded = true;
        BuildLevelIndex(); // the index of Opis.frd, the current file
    } catch (const std::bad_alloc&) {
        // Tables too large for the memory: the file is refused like one that
        // cannot be read.
        FreeBase();
        m_LoadFailure = { current, strDirectory + DataFileName(current), std::strerror(ENOMEM) };
        return false;
    }
    return true;
}

void CContactBase::ReadSurnames(std::string_view bytes)
{
    const CDataFile::Content content(bytes);
    int nCount = 0;
    CDataFile::ForEachContentLine(content, [&](std::string_view, int) { CountOne(nCount); });
    m_pSurnames = std::make_unique<std::string_view[]>(Slot(nCount));
    CLineKeeper keeper(m_pTexts->surnames);
    CDataFile::ForEachContentLine(content, [&](std::string_view line, int) {
        if (m_nSurnames < nCount)
            m_pSurnames[Slot(m_nSurnames++)] = keeper.Keep(line);
    });
    keeper.Finish();
}

void CContactBase::ReadFirstNames(std::string_view bytes)
{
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
    CLineKeeper keeper(m_pTexts->firstNames);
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
}

void CContactBase::ReadDescriptions(std::string_view bytes)
{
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
            , keeper(b.m_pTexts->descriptions)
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
            // A line is shorter than its file, which holds at most INT_MAX bytes.
            const std::string_view kept = keeper.Keep(text);
            description.pszText = kept.data();
            description.nTextLength = static_cast<int>(kept.size());
        }
        void OnFemaleText(std::string_view text, int)
        {
            if (!bLastStored)
                return;
            ContactDescription& description = base.m_pDescriptions[Slot(base.m_nDescriptions - 1)];
            const std::string_view kept = keeper.Keep(text);
            description.pszFemaleText = kept.data();
            description.nFemaleTextLength = static_cast<int>(kept.size());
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
            m_pLevelIndex[nLevel].reset(new int[Slot(m_nLevelCount[nLevel])]); // uninitialised
    }
    m_pDrawFields.reset(new DrawFields[Slot(m_nDescriptions)]); // uninitialised
    for (int j = 0; j < m_nDescriptions; ++j) {
        const ContactDescription& description = m_pDescriptions[Slot(j)];
        const bool bFits = description.nLevelFrom <= description.nLevelTo;
        m_pDrawFields[Slot(j)] = { static_cast<std::uint8_t>(bFits ? description.nLevelFrom : 1),
            static_cast<std::uint8_t>(bFits ? description.nLevelTo : 0),
            static_cast<std::uint8_t>(std::clamp(description.nChance, 0, 100)), description.cSex };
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
    m_pDrawFields.reset();
    m_pMaleNames.reset();
    m_pFemaleNames.reset();
    m_pSurnames.reset();
    m_pTexts.reset(); // freed here unless drawn contacts still hold them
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
