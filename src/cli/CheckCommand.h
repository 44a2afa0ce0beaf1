#pragma once

#include <iosfwd>
#include <string>

// merovil-cli check: what in the data files the loader would not take as
// written, one "FILE:LINE: message" line each, then a summary line.
// Exit status: 0 nothing found, 1 findings or a file that could not be read.
class CCheckCommand final
{
public:
    std::string m_strData; // empty: the contact base the search finds

    int Run(std::ostream& out, std::ostream& err) const;
};
