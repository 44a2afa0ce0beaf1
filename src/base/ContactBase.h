#pragma once

#include "base/ContactBaseStats.h"
#include "base/ContactDescription.h"
#include "base/LoadFailure.h"
#include "platform/PageMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The contact base: the three data files read into memory, each table at its
// exact size. Each file is read once into a buffer of its own, and the names
// and texts stay in it: each kept line is trimmed, NUL-terminated and moved
// down behind the one kept before it, so the tables point into the buffers and
// the bytes that no table needs (headers, comments, line ends) are given back.
//
// A record costs the tables eight bytes (a name four), and nothing is
// allocated per record, so that a load needs at most three times the files'
// bytes (and what blocks are rounded up to) beyond the program's own memory,
// for files of the shortest records ("@", "x", "@", "x", ... or one letter a
// line) as for real ones.
//
// The buffers, which hold every name and text, are shared with the contacts
// drawn from them (GetTexts), so a report outlives a reload or FreeBase.
class CContactBase final
{
public:
    // The three data files' bytes, for a front end that has no files.
    struct Files
    {
        std::string_view svDescriptions; // Opis.frd
        std::string_view svFirstNames; // Imiona.frd
        std::string_view svSurnames; // Nazw.frd
    };

    CContactBase() = default;
    ~CContactBase();
    CContactBase(const CContactBase&) = delete;
    CContactBase& operator=(const CContactBase&) = delete;

    // Reads Nazw.frd, Imiona.frd and Opis.frd from strDirectory (which ends
    // with a path separator). False when a file cannot be read or its tables
    // do not fit in memory, with the base left empty and GetLoadFailure()
    // naming the file and the reason.
    bool LoadBase(const std::string& strDirectory);

    // LoadBase from the files' bytes, which are copied: the same tables as
    // from a folder holding them. A failure names the file by its name alone.
    bool LoadFromMemory(const Files& files);

    // Releases the whole base; it is empty afterwards.
    void FreeBase();

    // Fills stats and returns true; false (stats untouched) when no base is loaded.
    bool GetStats(ContactBaseStats& stats) const;

    const LoadFailure& GetLoadFailure() const { return m_LoadFailure; }

    // The memory that every name and text of the base lies in; holding it
    // keeps them valid after the base is freed or loaded again.
    std::shared_ptr<const void> GetTexts() const { return m_pTexts; }
    bool IsLoaded() const { return m_bLoaded; }

    int GetDescriptionCount() const { return m_nDescriptions; }
    // Description i, put together from the packed tables below: its texts
    // lie in the base's memory, its level bounds and chance are as the draw
    // reads them (see DrawFields).
    ContactDescription GetDescription(int i) const
    {
        const DrawFields& fields = m_pDrawFields[Slot(i)];
        ContactDescription description;
        description.nLevelFrom = fields.nLevelFrom;
        description.nLevelTo = fields.nLevelTo;
        description.cSex = fields.cSex;
        description.nChance = fields.nChance;
        const std::uint32_t nAt = m_pTextAt[Slot(i)];
        // Each record's texts end one byte (their NUL) before the next's begin.
        const std::size_t nEnd = (m_pTextAt[Slot(i) + 1] & ~s_nFemaleBit) - 1;
        const std::size_t nText = nAt & ~s_nFemaleBit;
        description.pszText = m_pDescriptionText + nText;
        if ((nAt & s_nFemaleBit) == 0) {
            description.nTextLength = static_cast<int>(nEnd - nText);
        } else {
            const std::size_t nLength = std::char_traits<char>::length(description.pszText);
            description.nTextLength = static_cast<int>(nLength);
            description.pszFemaleText = description.pszText + nLength + 1;
            description.nFemaleTextLength = static_cast<int>(nEnd - (nText + nLength + 1));
        }
        return description;
    }

    // For fetching description i ahead: first where its texts' place is
    // kept, then where its text begins.
    const void* GetTextPlace(int i) const { return &m_pTextAt[Slot(i)]; }
    const char* GetTextStart(int i) const { return m_pDescriptionText + (m_pTextAt[Slot(i)] & ~s_nFemaleBit); }

    // What a draw tests of each description, four bytes apart from the texts,
    // so that the draw's random look-ups stay in the cache. It is also all the
    // base keeps of a description besides where its texts lie.
    struct DrawFields
    {
        // 1..10 for a range in order. A reversed range, which fits no level,
        // stays reversed: its bounds brought into 0..11, or 12 and 11 when
        // both lie on one side of 1..10, so that every rule that compares a
        // range with levels 1..10 (which spans may draw it) reads them as it
        // reads the bounds written.
        std::uint8_t nLevelFrom;
        std::uint8_t nLevelTo;
        std::uint8_t nChance; // 0..100, which acts as the chance read does
        char cSex;
    };
    const DrawFields& GetDrawFields(int i) const { return m_pDrawFields[Slot(i)]; }

    // How many descriptions fit a level 1..10. Those that fit are the ones
    // whose DrawFields range holds the level: the base keeps no list of them,
    // which would take up to ten numbers per record.
    int GetLevelCount(int nLevel) const { return m_nLevelCount[nLevel]; }

    int GetSurnameCount() const { return m_nSurnames; }
    // Male names for 'm', female names for any other code.
    int GetFirstNameCount(char cSex) const { return cSex == 'm' ? m_nMaleNames : m_nFemaleNames; }

    // A contact's names; an index outside the table (an empty table) gives "".
    std::string_view GetSurname(int i) const;
    std::string_view GetFirstName(char cSex, int i) const;

private:
    // A table position from a count or index that is known to be in range.
    static std::size_t Slot(int i) { return static_cast<std::size_t>(i); }

    // Puts a file's bytes into its buffer; false with the reason in strReason.
    using FillFile = bool (*)(
        const void* pSource, DataFileId file, CPageMemory& buffer, std::string_view& bytes, std::string& strReason);
    bool Load(FillFile fill, const void* pSource, const std::string& strDirectory);

    void CountLevels();
    void ReadSurnames(std::string_view bytes);
    void ReadFirstNames(std::string_view bytes);
    void ReadDescriptions(std::string_view bytes);

    // Each file's bytes, where the kept names and texts stay.
    struct Texts
    {
        CPageMemory surnames;
        CPageMemory firstNames;
        CPageMemory descriptions;
    };

    // A text's place in its file's buffer. Files hold at most INT_MAX bytes,
    // which leaves the top bit free: in m_pTextAt it marks a record that has
    // a female text, which follows its text behind the NUL.
    static constexpr std::uint32_t s_nFemaleBit = std::uint32_t { 1 } << 31;

    // The first byte of each kept name or text in a file's buffer: four bytes
    // each, where a pointer and a length would take sixteen. Surnames and
    // descriptions lie one after the other in their buffers, so each table has
    // one entry more, where the next would begin; first names of the two
    // sexes may alternate, so their lengths are counted when asked for.
    CPageMemory m_SurnameAt;
    CPageMemory m_MaleNameAt;
    CPageMemory m_FemaleNameAt;
    CPageMemory m_DescriptionAt;
    CPageMemory m_DescriptionFields;

    bool m_bLoaded = false;
    std::shared_ptr<Texts> m_pTexts;
    const std::uint32_t* m_pSurnameAt = nullptr;
    const std::uint32_t* m_pMaleNameAt = nullptr;
    const std::uint32_t* m_pFemaleNameAt = nullptr;
    const std::uint32_t* m_pTextAt = nullptr;
    const DrawFields* m_pDrawFields = nullptr;
    const char* m_pDescriptionText = nullptr;
    int m_nLevelCount[11] = {};
    int m_nSurnames = 0;
    int m_nMaleNames = 0;
    int m_nFemaleNames = 0;
    int m_nDescriptions = 0;
    int m_nMaleDescriptions = 0;
    int m_nFemaleDescriptions = 0;

    LoadFailure m_LoadFailure;
};
