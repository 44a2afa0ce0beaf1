#pragma once

#include "base/ContactBase.h"
#include "base/ContactBaseStats.h"
#include "generation/DrawSource.h"
#include "generation/GeneratedContact.h"
#include "generation/LevelCurve.h"
#include "generation/LevelTable.h"
#include "platform/RandomSource.h"

#include <cstdint>
#include <string>
#include <vector>

// The contact base with the drawing of random contacts from it: the options of
// the next generation (chances switch, two curves) and the program's one
// source of random numbers.
class CContactGenerator final
{
public:
    // Seeds the random numbers from the millisecond tick count.
    CContactGenerator();
    // Seeds the random numbers with nSeed: the same seed, base and options give
    // the same contacts.
    explicit CContactGenerator(std::uint32_t nSeed);
    CContactGenerator(const CContactGenerator&) = delete;

    // Starts the random numbers again from nSeed, as the constructor does.
    void Reseed(std::uint32_t nSeed) { m_Random.Seed(nSeed); }
    CContactGenerator& operator=(const CContactGenerator&) = delete;

    // See CContactBase::LoadBase: 0 on success, -1 with GetLoadFailure() set.
    int LoadBase(const char* pszDirectory)
    {
        m_DrawSource.Clear();
        return m_Base.LoadBase(pszDirectory);
    }
    void FreeBase()
    {
        m_DrawSource.Clear();
        m_Base.FreeBase();
    }
    bool GetStats(ContactBaseStats& stats) const { return m_Base.GetStats(stats); }
    const LoadFailure& GetLoadFailure() const { return m_Base.GetLoadFailure(); }
    bool IsLoaded() const { return m_Base.IsLoaded(); }

    // The loaded tables, for front ends that format contacts themselves.
    const CContactBase& GetBase() const { return m_Base; }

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

private:
    int m_bUseChances = 1;
    CContactBase m_Base;
    LevelCurve m_SpecialCurve;
    LevelCurve m_ReliabilityCurve;
    CRandomSource m_Random;
    // Both curves' levels for every random number, made again only when a
    // curve has changed since the last generation.
    CLevelTable m_SpecialLevels;
    CLevelTable m_ReliabilityLevels;
    // What every generation starts from: made at the first generation from a
    // base, then used by each, which costs far less than making it again.
    CDrawSource m_DrawSource;
};
