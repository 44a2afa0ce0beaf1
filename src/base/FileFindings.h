#pragma once

#include "base/DataChecker.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The findings of one file. A file that repeats one mistake thousands of
// times (a generated list, a file in the wrong format) would bury everything
// else, so each kind is listed s_nListed times and the rest only counted.
class CFileFindings final
{
public:
    static constexpr int s_nListed = 100;

    explicit CFileFindings(std::vector<DataFinding>& findings);
    CFileFindings(const CFileFindings&) = delete;
    CFileFindings& operator=(const CFileFindings&) = delete;

    void Add(const std::string& strPath, int nLine, DataFindingKind kind, std::string strMessage);

    // Sorts the file's findings by line (file-wide ones, line 0, first) and
    // adds one line for each kind that was cut short.
    void Finish();

    // Data quoted in a message: long lines are cut, so that one finding stays
    // one readable line.
    static std::string Quote(std::string_view text);
    // A byte as two upper-case hexadecimal digits.
    static std::string Hex(unsigned char c);

private:
    struct Count
    {
        int nListed = 0;
        long long nOmitted = 0;
        std::string strPath;
        int nFirstOmittedLine = 0;
    };

    std::vector<DataFinding>& m_findings;
    std::size_t m_nFirst;
    std::array<Count, static_cast<std::size_t>(DataFindingKind::EmptyTable) + 1> m_counts {};
};
