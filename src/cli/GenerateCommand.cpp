/*
 * Produces one generated report. It finds the data folder, loads the base into a CContactGenerator
 * and sets its parameters and constraints; a campaign file excludes what that campaign has already
 * used. A single Generate call makes the list that every format writes, and the numbers given with
 * --reroll are then drawn again. Obsidian writes a folder of notes, and every other format streams
 * through WriteDocument. Last, the campaign file records the report once it has been written.
 */
#include "cli/GenerateCommand.h"

#include "cli/CampaignCommand.h"
#include "cli/CliArguments.h"
#include "cli/DataCommand.h"
#include "cli/DocumentOutput.h"
#include "cli/LoadMessage.h"
#include "generation/CardExport.h"
#include "generation/ContactGenerator.h"
#include "generation/FoundryExport.h"
#include "generation/NoteExport.h"
#include "generation/ReportExport.h"
#include "generation/ReportWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

int CGenerateCommand::Run(std::ostream& out, std::ostream& err) const
{
    const auto data = CDataCommand::DataFolder(m_strData, err);
    if (!data)
        return 1;
    // Without --seed the tick count seeds it.
    CContactGenerator generator = m_nSeed ? CContactGenerator(*m_nSeed) : CContactGenerator();
    if (!generator.LoadBase(CliArguments::DataDirectory(*data))) {
        err << LoadMessage(generator.GetLoadFailure()) << '\n';
        return 1;
    }
    generator.SetParams(m_bUseChances, m_Special, m_Reliability);
    generator.SetConstraints(m_Constraints);
    CCampaign campaign;
    if (!m_strCampaign.empty()) {
        std::string strError;
        if (!CCampaignCommand::Read(m_strCampaign, campaign, strError)) {
            err << "merovil-cli: " << CliArguments::Printable(strError) << '\n';
            return 1;
        }
        // The campaign's exclusions are set before Generate, so the draw honours them.
        generator.SetExcluded(campaign.UsedIn(generator.GetBase()));
    }

    // Every format gets the same draw, so one seed gives the same contacts in each.
    ContactList list;
    generator.Generate(m_nCount, list);
    // Every number is checked before any contact is drawn again; a number beyond the list is a
    // command-line error, status 2.
    for (const int nNumber : m_Reroll)
        if (nNumber > static_cast<int>(list.contacts.size())) {
            err << "merovil-cli: --reroll: the report has no contact " << nNumber << " (it has " << list.contacts.size()
                << ")\n";
            return 2;
        }
    if (!m_Reroll.empty()) {
        const int nRerolled = generator.Reroll(list, m_Reroll);
        // Repeated numbers count once: --reroll 2 2 5 asks for 2, so a Reroll result of 1 prints
        // only 1 of 2.
        std::vector<int> distinct = m_Reroll;
        std::sort(distinct.begin(), distinct.end());
        const auto nAsked = std::unique(distinct.begin(), distinct.end()) - distinct.begin();
        if (nRerolled < nAsked)
            err << "merovil-cli: only " << nRerolled << " of " << nAsked
                << " contacts could be drawn again: no other description is left\n";
    }

    // The text and Markdown reports end with a note; a script reads stderr.
    const auto noteShortage = [&] {
        if (!list.IsShort())
            return;
        err << "merovil-cli: only " << list.contacts.size() << " of " << m_nCount << " contacts could be made";
        if (list.nAvailable >= 0)
            err << " (" << list.nAvailable << " descriptions left by the constraints and the campaign)";
        err << '\n';
    };
    if (m_format == Format::Obsidian) {
        CNoteExport::Folder folder;
        folder.strPath = m_strOutput;
        if (!m_strTitle.empty())
            folder.svTitle = m_strTitle;
        folder.bForce = m_bForce;
        std::string strPath;
        int nError = 0;
        const bool bWritten = CNoteExport::WriteFolder(list, folder, strPath, nError);
        noteShortage();
        // strPath and nError come from WriteFolder; EEXIST adds the hint about --force.
        if (!bWritten) {
            err << "merovil-cli: cannot write " << CliArguments::Printable(strPath) << ": " << std::strerror(nError)
                << (nError == EEXIST ? " (--force replaces notes that exist)\n" : "\n");
            return 1;
        }
    } else {
        // The report goes out in blocks as it is formatted, to the standard
        // output or into the output file.
        const int nExit = WriteDocument(m_strOutput, out, err,
            m_format == Format::Text && m_bCp1250 ? CReportStream::Encoding::Cp1250 : CReportStream::Encoding::Utf8,
            [&](CReportStream& stream) {
                switch (m_format) {
                case Format::Text: CReportWriter::Write(list, stream); break;
                case Format::Markdown: CReportExport::WriteMarkdown(list, stream); break;
                case Format::Json: CReportExport::WriteJson(list, stream); break;
                case Format::Csv: CReportExport::WriteCsv(list, stream); break;
                case Format::Foundry: {
                    CFoundryExport::Journal journal;
                    if (!m_strTitle.empty())
                        journal.svTitle = m_strTitle;
                    journal.bPlayer = m_bPlayer;
                    CFoundryExport::WriteJournal(list, journal, stream);
                    break;
                }
                case Format::Html: {
                    CCardExport::Page page;
                    if (!m_strTitle.empty())
                        page.svTitle = m_strTitle;
                    page.bPlayer = m_bPlayer;
                    CCardExport::WriteHtml(list, page, stream);
                    break;
                }
                case Format::Obsidian: break; // written above
                }
            });
        noteShortage();
        if (nExit != 0)
            return nExit;
    }

    // The campaign takes the report only once it is out.
    if (!m_strCampaign.empty() && (m_strOutput.empty() ? static_cast<bool>(out.flush()) : true)) {
        campaign.AddReport(list, generator.GetBase());
        std::string strError;
        if (!CCampaignCommand::Write(m_strCampaign, campaign, strError)) {
            err << "merovil-cli: " << CliArguments::Printable(strError) << '\n';
            return 1;
        }
    }
    return 0; // CCommandLine reports a standard output that cannot be written
}
