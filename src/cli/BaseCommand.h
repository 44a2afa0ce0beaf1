#pragma once

#include "generation/LevelCurve.h"

#include <iosfwd>
#include <string>

// merovil-cli base: the whole contact base for another program, a Foundry VTT
// roll table whose results are the descriptions, each weighted by how likely
// a generation with the curve and chances switch given is to give it.
class CBaseCommand final
{
public:
    std::string m_strData; // empty: the contact base the search finds
    bool m_bUseChances = true;
    CurveValues m_Special;
    std::string m_strTitle; // UTF-8; empty: "Kontakty"
    std::string m_strOutput; // a file (see COutputFile); empty: out

    int Run(std::ostream& out, std::ostream& err) const;
};
