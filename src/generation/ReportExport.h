#pragma once

#include "generation/ContactList.h"

#include <string>
#include <string_view>

class CReportStream;

// The drawn contacts in formats for other programs, all in UTF-8: Markdown
// for notes and wikis, JSON for virtual tabletops and scripts, CSV (RFC 4180)
// for spreadsheets. Each contact carries its number.
class CReportExport final
{
public:
    // The report's labels; the shortage note when fewer were made than asked.
    static std::string Markdown(const ContactList& list);
    // An array of objects: number, firstName, surname, sex, specialAbility, reliability, text.
    static std::string Json(const ContactList& list);
    // A header row and one row per contact, CR LF line ends.
    static std::string Csv(const ContactList& list);

    // The same documents written to a stream contact by contact, in
    // Windows-1250 bytes: a stream that converts to UTF-8 gives what the
    // functions above return. Each stops early when out can take no more.
    static void WriteMarkdown(const ContactList& list, CReportStream& out);
    static void WriteJson(const ContactList& list, CReportStream& out);
    static void WriteCsv(const ContactList& list, CReportStream& out);

    // Escaping of one field. Only ASCII is escaped, so the text may be UTF-8
    // or Windows-1250.
    static std::string JsonString(std::string_view text);
    static std::string CsvField(std::string_view text);
    static std::string MarkdownText(std::string_view text);
};
