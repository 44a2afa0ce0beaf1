#pragma once

#include <cstdint>

// Random numbers as the classic C library rand() makes them
// (state = state * 214013 + 2531011 mod 2^32, output bits 16..30), so that a
// seed reproduces the same report everywhere.
class CRandomSource final
{
public:
    static constexpr int s_nRandMax = 32767;

    void Seed(std::uint32_t nSeed) { m_nState = nSeed; }

    // 0..s_nRandMax.
    int Next()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return static_cast<int>((m_nState >> 16) & 0x7FFFu);
    }

    // k * (1/32767) for a fresh k: one of 32768 values from 0 to 1, both included.
    double NextUnit() { return Next() * s_dUnitStep; }

    // k mod n for a fresh k; n must be positive.
    int NextBelow(int n) { return Next() % n; }

    // The multiplier of NextUnit: the double nearest to 1/32767.
    static constexpr double s_dUnitStep = 1.0 / s_nRandMax;

private:
    std::uint32_t m_nState = 1;
};
