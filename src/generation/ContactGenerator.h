#pragma once

#include "base/ContactBase.h"
#include "base/ContactBaseStats.h"
#include "generation/ContactList.h"
#include "generation/DrawConstraints.h"
#include "generation/DrawSource.h"
#include "generation/LevelCurve.h"
#include "generation/LevelTable.h"
#include "platform/RandomSource.h"

#include <cstdint>
#include <string>
#include <utility>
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

    // See CContactBase: false with GetLoadFailure() naming the file and reason.
    // A load forgets the excluded descriptions, which were the old base's.
    bool LoadBase(const std::string& strDirectory)
    {
        ForgetBase();
        return m_Base.LoadBase(strDirectory);
    }
    bool LoadFromMemory(const CContactBase::Files& files)
    {
        ForgetBase();
        return m_Base.LoadFromMemory(files);
    }
    void FreeBase()
    {
        ForgetBase();
        m_Base.FreeBase();
    }
    bool GetStats(ContactBaseStats& stats) const { return m_Base.GetStats(stats); }
    const LoadFailure& GetLoadFailure() const { return m_Base.GetLoadFailure(); }
    bool IsLoaded() const { return m_Base.IsLoaded(); }

    // The loaded tables.
    const CContactBase& GetBase() const { return m_Base; }

    // The options of the next Generate: chances switch and both curves.
    void SetParams(bool bUseChances, const CurveValues& special, const CurveValues& reliability);

    // What the next draws may take beyond the curves and chances; none by default.
    void SetConstraints(const DrawConstraints& constraints) { m_Constraints = constraints; }
    const DrawConstraints& GetConstraints() const { return m_Constraints; }

    // Descriptions of the loaded base (indices) that no draw may take, such
    // as those a campaign has used; none by default and after a load.
    void SetExcluded(std::vector<int> excluded) { m_Excluded = std::move(excluded); }

    // Draws up to nCount contacts into list (its contacts replaced), numbered
    // and in report order. False, with list emptied, when no base is loaded.
    bool Generate(int nCount, ContactList& list);

    // Replaces the contacts with the given numbers by new draws from the
    // descriptions list does not hold and never held (and the constraints and
    // exclusions allow), each keeping its number; the others stay as they are. Returns
    // how many were replaced: fewer when the descriptions run out. list must
    // come from the loaded base.
    int Reroll(ContactList& list, const std::vector<int>& numbers);

    // Gives the contact with that number a new first name and surname, its
    // description and sex kept. False when list holds no such contact.
    bool RerollName(ContactList& list, int nNumber);

    // How many descriptions a generation may take at most with the current
    // curves, constraints and exclusions; -1 without a base.
    int CountEligible();

private:
    void ForgetBase()
    {
        m_DrawSource.Clear();
        m_Excluded.clear();
    }
    // The draw's tables brought up to date with the base and the curves.
    void Prepare();

    bool m_bUseChances = true;
    DrawConstraints m_Constraints;
    std::vector<int> m_Excluded;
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
