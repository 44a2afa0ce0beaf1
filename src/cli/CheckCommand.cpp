#include "cli/CheckCommand.h"

#include "base/DataChecker.h"
#include "cli/CliArguments.h"
#include "cli/DataCommand.h"
#include "cli/LoadMessage.h"
#include "platform/CodePage.h"

#include <ostream>

int CCheckCommand::Run(std::ostream& out, std::ostream& err) const
{
    const auto data = CDataCommand::DataFolder(m_strData, err);
    if (!data)
        return 1;
    const DataCheckResult result = CDataChecker::Check(CliArguments::DataDirectory(*data).c_str());
    for (const DataFinding& finding : result.findings) {
        std::string strLine = finding.strPath;
        if (finding.nLine > 0) {
            strLine += ':';
            strLine += std::to_string(finding.nLine);
        }
        strLine += ": ";
        strLine += finding.strMessage;
        // Quoted data is Windows-1250, like the files it comes from.
        out << CodePage::Cp1250ToUtf8(strLine) << '\n';
    }
    for (const LoadFailure& failure : result.failures)
        err << LoadMessage(failure) << '\n';

    const std::size_t nFound = result.findings.size();
    const std::size_t nFailed = result.failures.size();
    out << "checked " << 3 - nFailed << (3 - nFailed == 1 ? " file: " : " files: ");
    if (nFound == 0)
        out << "no findings";
    else
        out << nFound << (nFound == 1 ? " finding" : " findings");
    if (nFailed > 0)
        out << "; " << nFailed << (nFailed == 1 ? " file" : " files") << " could not be read";
    out << '\n';
    return nFailed > 0 || nFound > 0 ? 1 : 0;
}
