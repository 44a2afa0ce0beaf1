#pragma once

#include "generation/DrawConstraints.h"

#include <iosfwd>
#include <string>

// merovil-cli stats: the statistics text and the descriptions per level, and
// with constraints how many descriptions they leave.
class CStatsCommand final
{
public:
    std::string m_strData; // empty: the contact base the search finds
    DrawConstraints m_Constraints; // when given, how many descriptions they leave

    int Run(std::ostream& out, std::ostream& err) const;
};
