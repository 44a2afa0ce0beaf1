/*
 * Prints a contact base's statistics. It finds the data folder and loads the base, then prints the
 * statistics text as UTF-8 with CRLF cut to LF. When constraints are set it adds their admitted
 * count, then the per-level counts. A missing folder or a failed load returns 1.
 */
#include "cli/StatsCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataCommand.h"
#include "cli/LoadMessage.h"
#include "generation/ContactGenerator.h"
#include "platform/CodePage.h"

#include <ostream>

int CStatsCommand::Run(std::ostream& out, std::ostream& err) const
{
    const auto data = CDataCommand::DataFolder(m_strData, err);
    if (!data)
        return 1;
    CContactGenerator generator;
    if (!generator.LoadBase(CliArguments::DataDirectory(*data))) {
        err << LoadMessage(generator.GetLoadFailure()) << '\n';
        return 1;
    }
    ContactBaseStats stats;
    generator.GetStats(stats);
    std::string text = CodePage::Cp1250ToUtf8(FormatStatsText(stats));
    // A terminal wants plain line ends.
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i))
        text.erase(i, 1);
    out << text << '\n';
    if (!m_Constraints.IsNone())
        out << "Opis\xC3\xB3w po ograniczeniach: " << m_Constraints.CountAdmitted(generator.GetBase()) << '\n';
    // Index 0 of nLevelCount is never printed; the ten counts share one line, separated by spaces.
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        out << stats.nLevelCount[nLevel] << (nLevel < 10 ? ' ' : '\n');
    return 0;
}
