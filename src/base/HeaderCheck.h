#pragma once

#include "base/DataChecker.h"
#include "base/HeaderTags.h"

#include <string>
#include <string_view>

class CFileFindings;

// The checks of one description header: tag values that the loader reads
// differently from what was probably meant, and tags it does not find because
// they are misspelt.
class CHeaderCheck final
{
public:
    // Reports the header's findings at nLine of strPath and returns the levels
    // the record fits, as the index will list them (none for a reversed range).
    static HeaderTags::LevelRange Check(
        const std::string& strPath, int nLine, std::string_view header, CFileFindings& findings);

private:
    CHeaderCheck(const std::string& strPath, int nLine, std::string_view header, CFileFindings& findings);

    void CheckLevelTag();
    void CheckLevelRange();
    void CheckSex();
    void CheckChance();
    void CheckLookalikes();
    void CheckTagSpelling();
    void Add(DataFindingKind kind, std::string strMessage);

    const std::string& m_strPath;
    int m_nLine;
    std::string_view m_svHeader;
    HeaderTags m_tags;
    CFileFindings& m_findings;
};
