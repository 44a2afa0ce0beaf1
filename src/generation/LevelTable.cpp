#include "generation/LevelTable.h"

#include "platform/RandomSource.h"

#include <cstring>

static_assert(CLevelTable::s_nEntries == CRandomSource::s_nRandMax + 1);

namespace
{
// A double's bits (std::bit_cast, which older standard libraries lack).
std::uint64_t BitsOf(double d)
{
    std::uint64_t nBits = 0;
    std::memcpy(&nBits, &d, sizeof nBits);
    return nBits;
}
} // namespace

void CLevelTable::Update(const LevelCurve& curve)
{
    // The numbers the curve's value is computed from.
    const std::array<std::uint64_t, 3> nCurveBits { BitsOf(curve.dNonlinearity), BitsOf(curve.dScale),
        BitsOf(curve.dOffset) };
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
