/*
 * Writes the loaded contact base as a Foundry roll table: it finds the data folder, loads the base
 * into a generator, fills the table's options from the members and streams the export as UTF-8.
 */
#include "cli/BaseCommand.h"

#include "cli/CliArguments.h"
#include "cli/DataCommand.h"
#include "cli/DocumentOutput.h"
#include "cli/LoadMessage.h"
#include "generation/ContactGenerator.h"
#include "generation/FoundryExport.h"

#include <ostream>

int CBaseCommand::Run(std::ostream& out, std::ostream& err) const
{
    // Without a data folder the command exits with 1 before any loading.
    const auto data = CDataCommand::DataFolder(m_strData, err);
    if (!data)
        return 1;
    CContactGenerator generator;
    if (!generator.LoadBase(CliArguments::DataDirectory(*data))) {
        err << LoadMessage(generator.GetLoadFailure()) << '\n';
        return 1;
    }
    CFoundryExport::Table table;
    // An empty title leaves the table's own title in place.
    if (!m_strTitle.empty())
        table.svTitle = m_strTitle;
    table.special = m_Special;
    table.bUseChances = m_bUseChances;
    return WriteDocument(m_strOutput, out, err, CReportStream::Encoding::Utf8,
        [&](CReportStream& stream) { CFoundryExport::WriteRollTable(generator.GetBase(), table, stream); });
}
