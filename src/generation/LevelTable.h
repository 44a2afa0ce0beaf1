#pragma once

#include "generation/LevelCurve.h"

#include <array>
#include <cstdint>

// A curve's level at each of the 32768 values a random number gives
// (k * (1/32767) for k = 0..32767), so that a draw looks its level up
// instead of evaluating the curve. The table is kept and made again only
// when the curve changes, which is seldom: the curves are the user's options.
class CLevelTable final
{
public:
    static constexpr int s_nEntries = 32768;

    // Makes the table for curve unless it already holds it.
    void Update(const LevelCurve& curve);

    // The level for random number k (0..32767), as curve.GetLevel(k * (1/32767)).
    int Level(int k) const { return m_nLevelOf[static_cast<std::size_t>(k)]; }

    // Whether some random number gives nLevel (1..10).
    bool IsReachable(int nLevel) const { return m_bReachable[static_cast<std::size_t>(nLevel)]; }

private:
    // The numbers that define the curve's values, bit for bit (a NaN included).
    std::array<std::uint64_t, 3> m_nCurveBits {};
    bool m_bMade = false;
    std::array<bool, 11> m_bReachable {};
    std::array<std::uint8_t, s_nEntries> m_nLevelOf {};
};
