#include "cli/GenerateCommand.h"

#include "cli/DataCommand.h"
#include "cli/LoadMessage.h"
#include "cli/OutputFile.h"
#include "generation/ContactGenerator.h"
#include "generation/ReportExport.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"

#include <ostream>
#include <vector>

int CGenerateCommand::Run(std::ostream& out, std::ostream& err) const
{
    const auto data = CDataCommand::DataFolder(m_strData, err);
    if (!data)
        return 1;
    // Without --seed the tick count seeds it.
    CContactGenerator generator = m_nSeed ? CContactGenerator(*m_nSeed) : CContactGenerator();
    if (generator.LoadBase(CliArguments::DataDirectory(*data).c_str()) != 0) {
        err << LoadMessage(generator.GetLoadFailure()) << '\n';
        return 1;
    }
    generator.SetParams(m_bUseChances ? 1 : 0, m_Special.dStart, m_Special.dEnd, m_Special.dNonlinearity,
        m_Reliability.dStart, m_Reliability.dEnd, m_Reliability.dNonlinearity);

    // Every format gets the same draw, so one seed gives the same contacts in each.
    std::vector<GeneratedContact> contacts;
    generator.Draw(m_nCount, contacts);
    std::string strResult;
    switch (m_format) {
    case Format::Text:
        CReportWriter::AppendReport(generator.GetBase(), contacts, m_nCount, strResult);
        if (!m_bCp1250)
            strResult = CodePage::Cp1250ToUtf8(strResult);
        break;
    case Format::Markdown: strResult = CReportExport::Markdown(generator.GetBase(), contacts, m_nCount); break;
    case Format::Json: strResult = CReportExport::Json(generator.GetBase(), contacts); break;
    case Format::Csv: strResult = CReportExport::Csv(generator.GetBase(), contacts); break;
    }
    // The text and Markdown reports end with a note; a script reads stderr.
    if (m_nCount > 0 && contacts.size() < static_cast<std::size_t>(m_nCount))
        err << "merovil-cli: only " << contacts.size() << " of " << m_nCount << " contacts could be made\n";

    if (m_strOutput.empty()) {
        out << strResult; // CCommandLine reports a standard output that cannot be written
        return 0;
    }
    COutputFile file;
    if (!file.Open(m_strOutput) || !file.Write(strResult) || !file.Commit()) {
        err << "merovil-cli: cannot write " << m_strOutput << ": " << file.GetReason() << '\n';
        return 1;
    }
    return 0;
}
