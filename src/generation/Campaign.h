#pragma once

#include "generation/ContactList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CContactBase;
struct ContactDescription;

// The descriptions a campaign has drawn, report by report, so that its next
// reports never draw them again. A description is known by an id made from
// its texts alone, so that editing, adding or removing other records keeps a
// campaign valid. The file is plain UTF-8 text:
//
//   # comment lines
//   raport 1
//   0123456789abcdef The description's text, for the reader
//   raport 2
//   ...
class CCampaign final
{
public:
    // A description's id: FNV-1a (64 bits) of its text and female text.
    static std::uint64_t DescriptionId(const ContactDescription& description);

    // Takes a file's text. False, with the campaign empty and nBadLine set,
    // when a line is neither a comment, a report line nor an id line.
    bool Parse(std::string_view text, int& nBadLine);

    // The file's text.
    std::string Format() const;

    // Records the descriptions of list as the next report; base is the one
    // the list was drawn from.
    void AddReport(const ContactList& list, const CContactBase& base);

    // The descriptions of base that the campaign has drawn, as indices.
    std::vector<int> UsedIn(const CContactBase& base) const;

    struct Entry
    {
        std::uint64_t nId;
        std::string strText; // UTF-8, as written in the file
    };
    const std::vector<std::vector<Entry>>& GetReports() const { return m_Reports; }
    std::size_t GetUsedCount() const;

private:
    std::vector<std::vector<Entry>> m_Reports;
};
