#pragma once

#include "generation/ContactGenerator.h"
#include "generation/ReportWriter.h"

#include <string>
#include <vector>

// One generation's contacts; none when the generator has no base.
inline std::vector<GeneratedContact> GenerateContacts(CContactGenerator& generator, int nCount)
{
    ContactList list;
    generator.Generate(nCount, list);
    return list.contacts;
}

// One generation's report text (Windows-1250, CR LF); empty when the generator
// has no base.
inline std::string GenerateReport(CContactGenerator& generator, int nCount)
{
    ContactList list;
    std::string strReport;
    if (generator.Generate(nCount, list))
        CReportWriter::AppendReport(list, strReport);
    return strReport;
}
