#pragma once

#include <iosfwd>
#include <string>

// merovil-cli stats: the statistics text and the descriptions per level.
class CStatsCommand final
{
public:
    std::string m_strData; // empty: the contact base the search finds

    int Run(std::ostream& out, std::ostream& err) const;
};
