/*
 * Runs the check command: finds the data folder, runs CDataChecker over it, writes each finding to
 * out and each load failure to err, then writes a summary line. The exit status is 1 when anything
 * was found or any file could not be read, otherwise 0.
 */
#include "cli/CheckCommand.h"

#include "base/DataChecker.h"
#include "cli/CliArguments.h"
#include "cli/DataCommand.h"
#include "cli/LoadMessage.h"
#include "platform/CodePage.h"

#include <ostream>

int CCheckCommand::Run(std::ostream& out, std::ostream& err) const
{
    // DataFolder writes its own message to err when no folder is found.
    const auto data = CDataCommand::DataFolder(m_strData, err);
    if (!data)
        return 1;
    const DataCheckResult result = CDataChecker::Check(CliArguments::DataDirectory(*data).c_str());
    for (const DataFinding& finding : result.findings) {
        // The path as the system gave it; quoted data in the message is
        // Windows-1250, like the files it comes from.
        out << finding.strPath;
        // A finding without a positive line number prints as "PATH: message".
        if (finding.nLine > 0)
            out << ':' << finding.nLine;
        out << ": " << CodePage::Cp1250ToUtf8(finding.strMessage) << '\n';
    }
    for (const LoadFailure& failure : result.failures)
        err << LoadMessage(failure) << '\n';

    const std::size_t nFound = result.findings.size();
    const std::size_t nFailed = result.failures.size();
    // The count assumes three data files, so one that could not be read gives "checked 2 files".
    out << "checked " << 3 - nFailed << (3 - nFailed == 1 ? " file: " : " files: ");
    if (nFound == 0)
        out << "no findings";
    else
        out << nFound << (nFound == 1 ? " finding" : " findings");
    if (nFailed > 0)
        out << "; " << nFailed << (nFailed == 1 ? " file" : " files") << " could not be read";
    out << '\n';
    // Findings and read failures both give 1, so a script cannot tell them apart by status alone.
    return nFailed > 0 || nFound > 0 ? 1 : 0;
}
