#pragma once

#include "base/ContactBaseStats.h"
#include "base/ContactDescription.h"
#include "base/DataFile.h"
#include "platform/PageMemory.h"

#include <memory>
#include <string>
#include <string_view>

// The contact base: the three data files read into memory, each table at its
// exact size, with a per-level index of descriptions. Each file is read once
// into a buffer of its own, and the names and texts stay in it: each kept line
// is trimmed, NUL-terminated and moved down behind the one kept before it, so
// the tables point into the buffers and the bytes that no table needs (headers,
// comments, line ends) are given back.
class CContactBase final
{
public:
    CContactBase() = default;
    ~CContactBase();
    CContactBase(const CContactBase&) = delete;
    CContactBase& operator=(const CContactBase&) = delete;

    // Reads Nazw.frd, Imiona.frd and Opis.frd from pszDirectory (which ends
    // with a path separator). 0 on success; -1 when a file cannot be read or
    // its tables do not fit in memory, with the base left empty and the reason
    // in GetLoadFailure().
    int LoadBase(const char* pszDirectory);

    // Releases the whole base; it is empty afterwards.
    void FreeBase();

    // Fills stats and returns true; false (stats untouched) when no base is loaded.
    bool GetStats(ContactBaseStats& stats) const;

    const LoadFailure& GetLoadFailure() const { return m_LoadFailure; }
    bool IsLoaded() const { return m_bLoaded; }

    int GetDescriptionCount() const { return m_nDescriptions; }
    const ContactDescription& GetDescription(int i) const { return m_pDescriptions[Slot(i)]; }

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

    void BuildLevelIndex();
    bool ReadSurnames(const std::string& strPath);
    bool ReadFirstNames(const std::string& strPath);
    bool ReadDescriptions(const std::string& strPath);

    bool m_bLoaded = false;
    CPageMemory m_SurnameFile;
    CPageMemory m_FirstNameFile;
    CPageMemory m_DescriptionFile;
    std::unique_ptr<std::string_view[]> m_pSurnames;
    std::unique_ptr<std::string_view[]> m_pMaleNames;
    std::unique_ptr<std::string_view[]> m_pFemaleNames;
    CPageMemory m_DescriptionTable; // the memory of m_pDescriptions
    ContactDescription* m_pDescriptions = nullptr;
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
