#pragma once

#include "generation/GeneratedContact.h"

#include <string>
#include <string_view>
#include <vector>

class CContactBase;
class CReportStream;

// The drawn contacts in formats for other programs, all in UTF-8: Markdown
// for notes and wikis, JSON for virtual tabletops and scripts, CSV (RFC 4180)
// for spreadsheets. Contacts are numbered from 1 in the order given.
class CReportExport final
{
public:
    // The report's labels; the shortage note when fewer than nCount were made.
    static std::string Markdown(const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount);
    // An array of objects: number, firstName, surname, sex, specialAbility, reliability, text.
    static std::string Json(const CContactBase& base, const std::vector<GeneratedContact>& contacts);
    // A header row and one row per contact, CR LF line ends.
    static std::string Csv(const CContactBase& base, const std::vector<GeneratedContact>& contacts);

    // The same documents written to a stream contact by contact, in
    // Windows-1250 bytes: a stream that converts to UTF-8 gives what the
    // functions above return. Each stops early when out can take no more.
    static void WriteMarkdown(
        const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount, CReportStream& out);
    static void WriteJson(const CContactBase& base, const std::vector<GeneratedContact>& contacts, CReportStream& out);
    static void WriteCsv(const CContactBase& base, const std::vector<GeneratedContact>& contacts, CReportStream& out);

    // Escaping of one field. Only ASCII is escaped, so the text may be UTF-8
    // or Windows-1250.
    static std::string JsonString(std::string_view text);
    static std::string CsvField(std::string_view text);
    static std::string MarkdownText(std::string_view text);
};
