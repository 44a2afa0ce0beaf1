#pragma once

#include "base/ContactBaseStats.h"
#include "base/ContactDescription.h"
#include "generation/GeneratedContact.h"
#include "generation/LevelCurve.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Why the last LoadBase failed: the file's path and the system's reason.
struct LoadFailure
{
    std::string strPath;
    std::string strReason;
};

// The contact base (three data files read into memory, with a per-level index
// of descriptions) and the drawing of random contacts from it.
class CContactGenerator final
{
public:
    // Seeds the program's random numbers from the millisecond tick count.
    CContactGenerator();
    ~CContactGenerator();
    CContactGenerator(const CContactGenerator&) = delete;
    CContactGenerator& operator=(const CContactGenerator&) = delete;

    // Reads Nazw.frd, Imiona.frd and Opis.frd from pszDirectory (which ends
    // with a path separator). 0 on success; -1 when a file cannot be read, with
    // the base left empty and the reason in GetLoadFailure().
    int LoadBase(const char* pszDirectory);

    // Releases the whole base; it is empty afterwards.
    void FreeBase();

    // Fills stats and returns true; false (stats untouched) when no base is loaded.
    bool GetStats(ContactBaseStats& stats) const;

    // The options of the next Generate: chances switch and both curves.
    void SetParams(int bUseChances, double dSpecialStart, double dSpecialEnd, double dSpecialNonlinearity,
                   double dReliabilityStart, double dReliabilityEnd, double dReliabilityNonlinearity);

    // Draws up to nCount contacts and appends their report (Windows-1250,
    // CR LF) to strOut; without a base, strOut becomes "Błąd!!!".
    void Generate(int nCount, std::string& strOut);

    // Draws up to nCount contacts, sorted by special ability, highest first.
    // False when no base is loaded. Generate is Draw plus the report text.
    bool Draw(int nCount, std::vector<GeneratedContact>& contacts);

    // Sort order of contacts: highest special ability first.
    static int CompareBySpecialAbility(const void* a, const void* b);

    const LoadFailure& GetLoadFailure() const { return m_LoadFailure; }

    // Read access for the front ends.
    bool IsLoaded() const { return m_bLoaded; }
    bool IsReady() const { return m_bReady; }
    int GetDescriptionCount() const { return m_nDescriptions; }
    const ContactDescription& GetDescription(int i) const { return m_pDescriptions[i]; }
    // A contact's names; an index outside the table (an empty table) gives "".
    std::string_view GetSurname(int i) const;
    std::string_view GetFirstName(char cSex, int i) const;

private:
    friend class CContactDraw;

    void BuildLevelIndex();
    bool ReadSurnames(const std::string& strPath);
    bool ReadFirstNames(const std::string& strPath);
    bool ReadDescriptions(const std::string& strPath);

    int m_bUseChances = 1;
    bool m_bLoaded = false;
    bool m_bReady = false;
    std::unique_ptr<std::string[]> m_pSurnames;
    std::unique_ptr<std::string[]> m_pMaleNames;
    std::unique_ptr<std::string[]> m_pFemaleNames;
    std::unique_ptr<ContactDescription[]> m_pDescriptions;
    std::unique_ptr<int[]> m_pLevelIndex[11];
    int m_nLevelCount[11] = {};
    int m_nSurnames = 0;
    int m_nMaleNames = 0;
    int m_nFemaleNames = 0;
    int m_nDescriptions = 0;
    int m_nMaleDescriptions = 0;
    int m_nFemaleDescriptions = 0;
    LevelCurve m_SpecialCurve;
    LevelCurve m_ReliabilityCurve;

    LoadFailure m_LoadFailure;
};
