#include "generation/LevelTable.h"

#include "platform/RandomSource.h"

#include <bit>

static_assert(CLevelTable::s_nEntries == CRandomSource::s_nRandMax + 1);

void CLevelTable::Update(const LevelCurve& curve)
{
    // The numbers the curve's value is computed from.
    const std::array<std::uint64_t, 3> nCurveBits { std::bit_cast<std::uint64_t>(curve.dNonlinearity),
        std::bit_cast<std::uint64_t>(curve.dScale), std::bit_cast<std::uint64_t>(curve.dOffset) };
    if (m_bMade && nCurveBits == m_nCurveBits)
        return;
    // Evaluated exactly as a draw's NextUnit would be, so that the table and
    // the curve never disagree.
    m_bReachable.fill(false);
    for (int k = 0; k < s_nEntries; ++k) {
        const int nLevel = curve.GetLevel(k * CRandomSource::s_dUnitStep);
        m_nLevelOf[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(nLevel);
        m_bReachable[static_cast<std::size_t>(nLevel)] = true;
    }
    m_nCurveBits = nCurveBits;
    m_bMade = true;
}
