#pragma once

#include "generation/GeneratedContact.h"

#include <vector>

class CContactGenerator;

// One generation: draws contacts from a loaded base with the generator's
// curves and chances switch, each description at most once, and sorts them by
// special ability, highest first.
class CContactDraw final
{
public:
    explicit CContactDraw(const CContactGenerator& generator) : m_Generator(generator) { }

    // Appends up to nCount contacts. Fewer come out when the eligible
    // descriptions run short or none that remains can be drawn any more.
    void Run(int nCount, std::vector<GeneratedContact>& contacts) const;

    // The special-ability span's eligible descriptions (by their level ranges).
    int CountEligible(int nSpanFrom, int nSpanTo) const;

private:
    const CContactGenerator& m_Generator;
};
