#pragma once

#include "generation/Campaign.h"

#include <iosfwd>
#include <string>

// merovil-cli campaign FILE: what a campaign's reports have drawn, and how
// much of the contact base is left; --forget starts the campaign afresh.
class CCampaignCommand final
{
public:
    std::string m_strData; // empty: the contact base the search finds
    std::string m_strFile;
    bool m_bForget = false;

    int Run(std::ostream& out, std::ostream& err) const;

    // Reads a campaign file; a file that does not exist is a new campaign.
    // False with a one-line message in strError.
    static bool Read(const std::string& strPath, CCampaign& campaign, std::string& strError);
    // Replaces the file atomically with the campaign.
    static bool Write(const std::string& strPath, const CCampaign& campaign, std::string& strError);
};
