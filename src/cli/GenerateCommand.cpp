#include "cli/GenerateCommand.h"

#include "base/ContactGenerator.h"
#include "cli/LoadMessage.h"
#include "platform/CodePage.h"
#include "platform/RandomSource.h"

#include <ostream>

int CGenerateCommand::Run(std::ostream& out, std::ostream& err) const
{
    CContactGenerator generator; // seeds from the tick count
    if (generator.LoadBase(CliArguments::DataDirectory(m_strData).c_str()) != 0) {
        err << LoadMessage(generator.GetLoadFailure()) << '\n';
        return 1;
    }
    if (m_nSeed)
        CRandomSource::Global().Seed(*m_nSeed);
    generator.SetParams(m_bUseChances ? 1 : 0, m_Special.dStart, m_Special.dEnd, m_Special.dNonlinearity,
                        m_Reliability.dStart, m_Reliability.dEnd, m_Reliability.dNonlinearity);
    std::string report;
    generator.Generate(m_nCount, report);
    out << (m_bCp1250 ? report : CodePage::Cp1250ToUtf8(report));
    out.flush();
    return 0;
}
