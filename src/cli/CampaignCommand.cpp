/*
 * Reads and writes campaign files and runs the campaign command, which either empties a campaign
 * file or prints what its reports have drawn. Read treats a file that does not exist as a new,
 * empty campaign. Write goes through COutputFile's Open, Write and Commit in turn. Run uses Read
 * for the summary and, when a contact base can be found, loads it to tell how many of its
 * descriptions are left. Failures come back as one message string, which Run prints with exit
 * status 1.
 */
#include "cli/CampaignCommand.h"

#include "base/DataFile.h"
#include "cli/CliArguments.h"
#include "cli/DataCommand.h"
#include "generation/ContactGenerator.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"

#include <filesystem>
#include <ostream>
#include <system_error>

bool CCampaignCommand::Read(const std::string& strPath, CCampaign& campaign, std::string& strError)
{
    // Reset first, so a file that does not exist yields an empty campaign rather than whatever the
    // caller passed in.
    campaign = CCampaign();
    std::error_code error;
    // Only a definite "does not exist" counts as a new campaign; when exists() itself fails and
    // sets error, the read below is attempted and its failure is reported.
    if (!std::filesystem::exists(FileSystem::PathFromUtf8(strPath), error) && !error)
        return true;
    CPageMemory buffer;
    std::string_view bytes;
    std::string strReason;
    if (!CDataFile::ReadAll(strPath, buffer, bytes, strReason)) {
        strError = "cannot read " + strPath + ": " + strReason;
        return false;
    }
    int nBadLine = 0;
    if (!campaign.Parse(bytes, nBadLine)) {
        // nBadLine is the line Parse rejected, giving a "PATH:LINE: message" error.
        strError = strPath + ":" + std::to_string(nBadLine) + ": not a line of a campaign file";
        return false;
    }
    return true;
}

bool CCampaignCommand::Write(const std::string& strPath, const CCampaign& campaign, std::string& strError)
{
    COutputFile file;
    // The steps short-circuit, so a failed Open skips Write and Commit; whichever step failed, the
    // message takes its text from file.GetReason().
    if (file.Open(strPath) && file.Write(campaign.Format()) && file.Commit())
        return true;
    strError = "cannot write " + strPath + ": " + file.GetReason();
    return false;
}

int CCampaignCommand::Run(std::ostream& out, std::ostream& err) const
{
    std::string strError;
    CCampaign campaign;
    // --forget writes an empty campaign without reading the old file, so even an unreadable or
    // malformed file is replaced.
    if (m_bForget) {
        if (!Write(m_strFile, campaign, strError)) {
            err << "merovil-cli: " << CliArguments::Printable(strError) << '\n';
            return 1;
        }
        out << m_strFile << ": every report forgotten; the whole contact base may be drawn again\n";
        return 0;
    }
    if (!Read(m_strFile, campaign, strError)) {
        err << "merovil-cli: " << CliArguments::Printable(strError) << '\n';
        return 1;
    }
    out << m_strFile << ": " << campaign.GetReports().size() << " reports, " << campaign.GetUsedCount()
        << " descriptions drawn";
    // How much of the contact base is left, when there is one to look at.
    std::ostream nowhere(nullptr);
    // nowhere has no buffer, so DataFolder's messages go nowhere; a base that cannot be found or
    // loaded only leaves the "left" clause out of the summary.
    if (const auto data = CDataCommand::DataFolder(m_strData, nowhere)) {
        CContactGenerator generator;
        if (generator.LoadBase(CliArguments::DataDirectory(*data))) {
            const int nTotal = generator.GetBase().GetDescriptionCount();
            // UsedIn counts only drawn descriptions found in this base, so it can differ from
            // GetUsedCount above; with 120 in the base and 30 of them drawn, this prints "90 of
            // the 120".
            const int nUsed = static_cast<int>(campaign.UsedIn(generator.GetBase()).size());
            out << "; " << nTotal - nUsed << " of the " << nTotal << " in the contact base are left";
        }
    }
    out << '\n';
    // Reports are numbered from 1, and each entry of a report gets its own line under that number.
    for (std::size_t n = 0; n < campaign.GetReports().size(); ++n)
        for (const CCampaign::Entry& entry : campaign.GetReports()[n])
            out << "raport " << n + 1 << ": " << entry.strText << '\n';
    return 0;
}
