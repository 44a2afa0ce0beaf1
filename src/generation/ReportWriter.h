#pragma once

#include "generation/GeneratedContact.h"

#include <string>
#include <vector>

class CContactBase;

// The plain-text report: numbered contacts in Windows-1250 with CR LF line
// ends, and the shortage note when fewer were made than asked.
class CReportWriter final
{
public:
    static void AppendReport(
        const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount, std::string& strOut);

    // "ZABRAKŁO OPISÓW!!!" in Windows-1250.
    static constexpr const char* s_pszShortage = "ZABRAK\xA3O OPIS\xD3W!!!";
};
