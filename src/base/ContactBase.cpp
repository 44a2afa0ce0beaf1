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

// A table of nEntries items, uninitialised; its pages take memory as it is
// filled. Throws bad_alloc when the system cannot give it.
template <class Item> Item* AllocateTable(CPageMemory& memory, std::size_t nEntries)
{
    static_assert(std::is_trivially_destructible_v<Item>, "FreeBase only releases the memory");
    if (!memory.Allocate(nEntries * sizeof(Item)))
        throw std::bad_alloc();
    return reinterpret_cast<Item*>(memory.Data());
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

    // Where a line kept by Keep lies in the buffer.
    std::uint32_t Offset(std::string_view kept) const
    {
        // A file holds at most INT_MAX bytes.
        return static_cast<std::uint32_t>(kept.data() - m_Buffer.Data());
    }

    // Bytes of kept lines, NULs included: where the next one will lie.
    std::uint32_t End() const { return static_cast<std::uint32_t>(m_nKept); }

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
        CountLevels();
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
    std::uint32_t* const pAt = AllocateTable<std::uint32_t>(m_SurnameAt, Slot(nCount) + 1);
    CLineKeeper keeper(m_pTexts->surnames);
    CDataFile::ForEachContentLine(content, [&](std::string_view line, int) {
        if (m_nSurnames < nCount)
            pAt[Slot(m_nSurnames++)] = keeper.Offset(keeper.Keep(line));
    });
    pAt[Slot(m_nSurnames)] = keeper.End();
    keeper.Finish();
    m_pSurnameAt = pAt;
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
    std::uint32_t* const pMaleAt = AllocateTable<std::uint32_t>(m_MaleNameAt, Slot(nMale));
    std::uint32_t* const pFemaleAt = AllocateTable<std::uint32_t>(m_FemaleNameAt, Slot(nFemale));
    CLineKeeper keeper(m_pTexts->firstNames);
    CFirstNameReader::Read(
        content,
        [&](NameSection section, std::string_view name, int) {
            if (section == NameSection::Male && m_nMaleNames < nMale)
                pMaleAt[Slot(m_nMaleNames++)] = keeper.Offset(keeper.Keep(name));
            else if (section == NameSection::Female && m_nFemaleNames < nFemale)
                pFemaleAt[Slot(m_nFemaleNames++)] = keeper.Offset(keeper.Keep(name));
        },
        ignore);
    keeper.Finish();
    m_pMaleNameAt = pMaleAt;
    m_pFemaleNameAt = pFemaleAt;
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
    // Each record is made as it is stored, so the tables' pages fill while
    // the buffer behind the kept texts is given back.
    struct CStorer : CDescriptionReader::Events
    {
        int nCount;
        int nStored = 0;
        std::uint32_t* pTextAt;
        DrawFields* pFields;
        CLineKeeper keeper;
        bool bLastStored = false;

        CStorer(CContactBase& base, int n)
            : nCount(n)
            , pTextAt(AllocateTable<std::uint32_t>(base.m_DescriptionAt, Slot(n) + 1))
            , pFields(AllocateTable<DrawFields>(base.m_DescriptionFields, Slot(n)))
            , keeper(base.m_pTexts->descriptions)
        { }

        void OnRecord(std::string_view header, int, std::string_view text, int)
        {
            bLastStored = nStored < nCount;
            if (!bLastStored)
                return;
            const HeaderTags tags = HeaderTags::Read(header);
            // HeaderTags decides which levels a range fits: none when reversed.
            const HeaderTags::LevelRange levels = tags.EffectiveLevels();
            DrawFields& fields = pFields[Slot(nStored)];
            fields.nLevelFrom = static_cast<std::uint8_t>(std::clamp(levels.nFrom, 0, 11));
            fields.nLevelTo = static_cast<std::uint8_t>(std::clamp(levels.nTo, 0, 11));
            // Bounds both above 10 or both below 1 would meet: such a range
            // is taken by no span, as 12 to 11 is.
            if (levels.nFrom > levels.nTo && fields.nLevelFrom == fields.nLevelTo) {
                fields.nLevelFrom = 12;
                fields.nLevelTo = 11;
            }
            fields.nChance = static_cast<std::uint8_t>(std::clamp(tags.nChance, 0, 100));
            fields.cSex = tags.cSex;
            pTextAt[Slot(nStored++)] = keeper.Offset(keeper.Keep(text));
        }
        void OnFemaleText(std::string_view text, int)
        {
            if (!bLastStored)
                return;
            keeper.Keep(text);
            pTextAt[Slot(nStored - 1)] |= s_nFemaleBit;
        }
    } storer(*this, counter.nCount);
    CDescriptionReader::Read(content, storer);
    storer.pTextAt[Slot(storer.nStored)] = storer.keeper.End();
    storer.keeper.Finish();
    m_nDescriptions = storer.nStored;
    m_pTextAt = storer.pTextAt;
    m_pDrawFields = storer.pFields;
    m_pDescriptionText = m_pTexts->descriptions.Data();
}

void CContactBase::CountLevels()
{
    for (int& nCount : m_nLevelCount)
        nCount = 0;
    m_nMaleDescriptions = 0;
    m_nFemaleDescriptions = 0;
    for (int j = 0; j < m_nDescriptions; ++j) {
        const DrawFields& fields = m_pDrawFields[Slot(j)];
        for (int nLevel = fields.nLevelFrom; nLevel <= fields.nLevelTo; ++nLevel)
            ++m_nLevelCount[nLevel];
        if (fields.cSex != 'k')
            ++m_nMaleDescriptions;
        if (fields.cSex != 'm')
            ++m_nFemaleDescriptions;
    }
}

void CContactBase::FreeBase()
{
    m_SurnameAt.Free();
    m_MaleNameAt.Free();
    m_FemaleNameAt.Free();
    m_DescriptionAt.Free();
    m_DescriptionFields.Free();
    m_pSurnameAt = m_pMaleNameAt = m_pFemaleNameAt = m_pTextAt = nullptr;
    m_pDrawFields = nullptr;
    m_pDescriptionText = nullptr;
    m_pTexts.reset(); // freed here unless drawn contacts still hold them
    m_nSurnames = m_nMaleNames = m_nFemaleNames = m_nDescriptions = 0;
    m_nMaleDescriptions = m_nFemaleDescriptions = 0;
    for (int& nCount : m_nLevelCount)
        nCount = 0;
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
    if (i < 0 || i >= m_nSurnames)
        return {};
    // The next surname starts behind this one's NUL.
    const char* pBuffer = m_pTexts->surnames.Data();
    return std::string_view(pBuffer + m_pSurnameAt[Slot(i)], m_pSurnameAt[Slot(i) + 1] - m_pSurnameAt[Slot(i)] - 1);
}

std::string_view CContactBase::GetFirstName(char cSex, int i) const
{
    // Any sex but 'm' takes a female name, a description's unknown code included.
    const bool bMale = cSex == 'm';
    if (i < 0 || i >= (bMale ? m_nMaleNames : m_nFemaleNames))
        return {};
    return std::string_view(m_pTexts->firstNames.Data() + (bMale ? m_pMaleNameAt : m_pFemaleNameAt)[Slot(i)]);
}
