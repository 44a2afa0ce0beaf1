#pragma once

#include "generation/ContactList.h"

#include <string>

class CReportStream;

// The plain-text report: numbered contacts in Windows-1250 with CR LF line
// ends, and the shortage note when fewer were made than asked.
class CReportWriter final
{
public:
    // Writes the report to out, contact by contact; stops early when out
    // can take no more.
    static void Write(const ContactList& list, CReportStream& out);

    // The report's length in bytes, as Write gives it.
    static std::size_t ReportSize(const ContactList& list);

    // The whole report appended to strOut.
    static void AppendReport(const ContactList& list, std::string& strOut);

    // "ZABRAKŁO OPISÓW!!!" in Windows-1250.
    static constexpr const char* s_pszShortage = "ZABRAK\xA3O OPIS\xD3W!!!";

    // What follows the shortage note when constraints or a campaign limited
    // the draw: " (dostępne opisy: N)", Windows-1250.
    static std::string AvailableNote(int nAvailable);

    // The contact's labels, in Windows-1250, shared with the exports:
    // "Zdolność Specjalna", "Wiarygodność", "Płeć".
    static constexpr const char* s_pszSpecialAbility = "Zdolno\x9C\xE6 Specjalna";
    static constexpr const char* s_pszReliability = "Wiarygodno\x9C\xE6";
    static constexpr const char* s_pszSex = "P\xB3"
                                            "e\xE6";
};
