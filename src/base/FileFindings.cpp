/*
 * Gathers one file's findings into a shared list, listing at most s_nListed of each kind and only
 * counting the rest. The constructor notes where this file's part of the list begins; Add is
 * called for each finding, then Finish once, which appends one summary per cut-short kind and
 * sorts that part by line.
 */
#include "base/FileFindings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

CFileFindings::CFileFindings(std::vector<DataFinding>& findings)
    : m_findings(findings)
    , m_nFirst(findings.size())
{ }

void CFileFindings::Add(const std::string& strPath, int nLine, DataFindingKind kind, std::string strMessage)
{
    Count& count = m_counts[static_cast<std::size_t>(kind)];
    if (count.nListed < s_nListed) {
        ++count.nListed;
        m_findings.push_back(DataFinding { strPath, nLine, kind, std::move(strMessage) });
    } else if (count.nOmitted++ == 0) {
        count.strPath = strPath;
        count.nFirstOmittedLine = nLine;
    }
}

void CFileFindings::Finish()
{
    for (std::size_t nKind = 0; nKind < m_counts.size(); ++nKind) {
        const Count& count = m_counts[nKind];
        if (count.nOmitted > 0)
            m_findings.push_back(
                DataFinding { count.strPath, count.nFirstOmittedLine, static_cast<DataFindingKind>(nKind),
                    "and " + std::to_string(count.nOmitted) + " more findings like the ones above, not listed" });
    }
    // The sort starts at m_nFirst, so earlier files' findings stay put, and being stable it keeps
    // same-line findings in the order they were added.
    std::stable_sort(m_findings.begin() + static_cast<std::ptrdiff_t>(m_nFirst), m_findings.end(),
        [](const DataFinding& a, const DataFinding& b) { return a.nLine < b.nLine; });
}

std::string CFileFindings::Quote(std::string_view text)
{
    constexpr std::size_t nMax = 60;
    std::string strQuoted = "'";
    strQuoted += text.substr(0, nMax);
    strQuoted += text.size() <= nMax ? "'" : "...'";
    return strQuoted;
}

std::string CFileFindings::Hex(unsigned char c)
{
    char sz[3];
    std::snprintf(sz, sizeof sz, "%02X", c);
    return sz;
}
