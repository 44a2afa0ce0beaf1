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
// exact size, with a per-level index of descriptions. Each file is read once
// into a buffer of its own, and the names and texts stay in it: each kept line
// is trimmed, NUL-terminated and moved down behind the one kept before it, so
// the tables point into the buffers and the bytes that no table needs (headers,
// comments, line ends) are given back.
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
    const ContactDescription& GetDescription(int i) const { return m_pDescriptions[Slot(i)]; }

    // What a draw tests of each description, four bytes apart from the texts,
    // so that the draw's random look-ups stay in the cache.
    struct DrawFields
    {
        std::uint8_t nLevelFrom; // 1..10; a range that fits no level is 1 to 0
        std::uint8_t nLevelTo;
        std::uint8_t nChance; // 0..100, which acts as the chance read does
        char cSex;
    };
    const DrawFields& GetDrawFields(int i) const { return m_pDrawFields[Slot(i)]; }

    // The descriptions that fit a level 1..10, ascending, and their number.
    const int* GetLevelIndex(int nLevel) const { return m_pLevelIndex[nLevel].get(); }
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

    void BuildLevelIndex();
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

    bool m_bLoaded = false;
    std::shared_ptr<Texts> m_pTexts;
    std::unique_ptr<std::string_view[]> m_pSurnames;
    std::unique_ptr<std::string_view[]> m_pMaleNames;
    std::unique_ptr<std::string_view[]> m_pFemaleNames;
    CPageMemory m_DescriptionTable; // the memory of m_pDescriptions
    ContactDescription* m_pDescriptions = nullptr;
    std::unique_ptr<DrawFields[]> m_pDrawFields;
    std::unique_ptr<int[]> m_pLevelIndex[11];
    int m_nLevelCount[11] = {};
    int m_nSurnames = 0;
    int m_nMaleNames = 0;
    int m_nFemaleNames = 0;
    int m_nDescriptions = 0;
    int m_nMaleDescriptions = 0;
    int m_nFemaleDescriptions = 0;

    LoadFailure m_LoadFailure;
};
