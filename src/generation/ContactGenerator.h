#pragma once

#include "base/ContactBase.h"
#include "base/ContactBaseStats.h"
#include "generation/ContactList.h"
#include "generation/DrawSource.h"
#include "generation/LevelCurve.h"
#include "generation/LevelTable.h"
#include "platform/RandomSource.h"

#include <cstdint>
#include <string>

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

    // See CContactBase: false with GetLoadFailure() naming the file and reason.
    bool LoadBase(const std::string& strDirectory)
    {
        m_DrawSource.Clear();
        return m_Base.LoadBase(strDirectory);
    }
    bool LoadFromMemory(const CContactBase::Files& files)
    {
        m_DrawSource.Clear();
        return m_Base.LoadFromMemory(files);
    }
    void FreeBase()
    {
        m_DrawSource.Clear();
        m_Base.FreeBase();
    }
    bool GetStats(ContactBaseStats& stats) const { return m_Base.GetStats(stats); }
    const LoadFailure& GetLoadFailure() const { return m_Base.GetLoadFailure(); }
    bool IsLoaded() const { return m_Base.IsLoaded(); }

    // The loaded tables.
    const CContactBase& GetBase() const { return m_Base; }

    // The options of the next Generate: chances switch and both curves.
    void SetParams(bool bUseChances, const CurveValues& special, const CurveValues& reliability);

    // Draws up to nCount contacts into list (its contacts replaced), numbered
    // and in report order. False, with list emptied, when no base is loaded.
    bool Generate(int nCount, ContactList& list);

private:
    bool m_bUseChances = true;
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
