#include "generation/ReportExport.h"

#include "generation/ExportText.h"
#include "generation/ReportStream.h"
#include "generation/ReportWriter.h"

namespace
{
// One contact's fields, still in Windows-1250: every mark that the formats
// add or escape is ASCII, which both code pages share, so a document is
// converted to UTF-8 as it is handed on, block by block.
struct ContactFields
{
    std::string_view strFirstName;
    std::string_view strSurname;
    std::string_view strSex;
    std::string_view strText;
};

ContactFields FieldsOf(const GeneratedContact& contact)
{
    return ContactFields { contact.svFirstName, contact.svSurname, std::string_view(&contact.cSex, 1), contact.svText };
}

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Appends text to out with each character that escape(c) takes written by
// it, and the runs between them as they are.
template <class NeedsEscape, class Escape>
void AppendEscaped(CReportStream& out, std::string_view text, NeedsEscape&& needsEscape, Escape&& escape)
{
    std::size_t nRun = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!needsEscape(i))
            continue;
        out.Append(text.substr(nRun, i - nRun));
        escape(i);
        nRun = i + 1;
    }
    out.Append(text.substr(nRun));
}

void AppendCsvField(CReportStream& out, std::string_view text)
{
    // A spreadsheet runs a cell that starts with one of these as a formula
    // (CSV injection): an apostrophe in front makes it text, and the quotes
    // keep the apostrophe part of the cell.
    const bool bFormula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    if (!bFormula && text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.Append(text);
        return;
    }
    out.Append('"');
    if (bFormula)
        out.Append('\'');
    AppendEscaped(
        out, text, [&](std::size_t i) { return text[i] == '"'; }, [&](std::size_t) { out.Append("\"\""); });
    out.Append('"');
}

void AppendMarkdownText(CReportStream& out, std::string_view text)
{
    // Inline marks are escaped everywhere; a mark that would start a heading,
    // list or quote is escaped only at the start. Control characters, which
    // could break the line, become blanks. "1. text" would become a numbered
    // list: the mark behind leading digits is escaped too.
    const std::size_t nDigits = text.find_first_not_of("0123456789");
    const bool bNumbered
        = nDigits > 0 && nDigits != std::string_view::npos && (text[nDigits] == '.' || text[nDigits] == ')');
    AppendEscaped(
        out, text,
        [&](std::size_t i) {
            const char c = text[i];
            return (IsControl(c) && c != '\t') || std::string_view("\\`*_[]<>|~&").find(c) != std::string_view::npos
                || (i == 0 && std::string_view("#-+=>").find(c) != std::string_view::npos)
                || (bNumbered && i == nDigits);
        },
        [&](std::size_t i) {
            const char c = text[i];
            if (IsControl(c)) {
                out.Append(' ');
                return;
            }
            out.Append('\\');
            out.Append(c);
        });
}

// A document written to a string through a stream that converts to UTF-8.
template <class Write> std::string Utf8Document(Write&& write)
{
    std::string strDocument;
    CReportStream out(
        [&](std::string_view block) {
            strDocument.append(block);
            return true;
        },
        CReportStream::Encoding::Utf8);
    write(out);
    out.Finish();
    return strDocument;
}

// An escaper's result as a string of its own, in the bytes given.
template <class Append> std::string Escaped(std::string_view text, Append&& append)
{
    std::string strEscaped;
    CReportStream out(
        [&](std::string_view block) {
            strEscaped.append(block);
            return true;
        },
        CReportStream::Encoding::Cp1250);
    append(out, text);
    out.Finish();
    return strEscaped;
}
} // namespace

std::string CReportExport::JsonString(std::string_view text)
{
    return Escaped(text, ExportText::AppendJsonString);
}

std::string CReportExport::CsvField(std::string_view text)
{
    return Escaped(text, AppendCsvField);
}

std::string CReportExport::MarkdownText(std::string_view text)
{
    return Escaped(text, AppendMarkdownText);
}

void CReportExport::WriteMarkdown(const ContactList& list, CReportStream& out)
{
    for (const GeneratedContact& contact : list.contacts) {
        if (!out.IsGood())
            return;
        const ContactFields fields = FieldsOf(contact);
        out.Append("## ");
        out.AppendNumber(contact.nNumber);
        out.Append(". ");
        AppendMarkdownText(out, fields.strFirstName);
        out.Append(' ');
        AppendMarkdownText(out, fields.strSurname);
        out.Append("\n\n- ");
        out.Append(CReportWriter::s_pszSpecialAbility);
        out.Append(": ");
        out.AppendNumber(contact.nSpecialAbility);
        out.Append("\n- ");
        out.Append(CReportWriter::s_pszReliability);
        out.Append(": ");
        out.AppendNumber(contact.nReliability);
        out.Append("\n- ");
        out.Append(CReportWriter::s_pszSex);
        out.Append(": ");
        AppendMarkdownText(out, fields.strSex);
        out.Append("\n\n");
        AppendMarkdownText(out, fields.strText);
        out.Append("\n\n");
    }
    if (list.IsShort()) {
        out.Append("**");
        out.Append(CReportWriter::s_pszShortage);
        out.Append("**");
        if (list.nAvailable >= 0)
            out.Append(CReportWriter::AvailableNote(list.nAvailable));
        out.Append('\n');
    }
}

void CReportExport::WriteJson(const ContactList& list, CReportStream& out)
{
    if (list.contacts.empty()) {
        out.Append("[]\n");
        return;
    }
    out.Append("[\n");
    for (const GeneratedContact& contact : list.contacts) {
        if (!out.IsGood())
            return;
        const ContactFields fields = FieldsOf(contact);
        out.Append(&contact != list.contacts.data() ? ",\n  {\"number\": " : "  {\"number\": ");
        out.AppendNumber(contact.nNumber);
        out.Append(", \"firstName\": ");
        ExportText::AppendJsonString(out, fields.strFirstName);
        out.Append(", \"surname\": ");
        ExportText::AppendJsonString(out, fields.strSurname);
        out.Append(", \"sex\": ");
        ExportText::AppendJsonString(out, fields.strSex);
        out.Append(", \"specialAbility\": ");
        out.AppendNumber(contact.nSpecialAbility);
        out.Append(", \"reliability\": ");
        out.AppendNumber(contact.nReliability);
        out.Append(", \"text\": ");
        ExportText::AppendJsonString(out, fields.strText);
        out.Append('}');
    }
    out.Append("\n]\n");
}

void CReportExport::WriteCsv(const ContactList& list, CReportStream& out)
{
    out.Append("number,firstName,surname,sex,specialAbility,reliability,text\r\n");
    for (const GeneratedContact& contact : list.contacts) {
        if (!out.IsGood())
            return;
        const ContactFields fields = FieldsOf(contact);
        out.AppendNumber(contact.nNumber);
        out.Append(',');
        AppendCsvField(out, fields.strFirstName);
        out.Append(',');
        AppendCsvField(out, fields.strSurname);
        out.Append(',');
        AppendCsvField(out, fields.strSex);
        out.Append(',');
        out.AppendNumber(contact.nSpecialAbility);
        out.Append(',');
        out.AppendNumber(contact.nReliability);
        out.Append(',');
        AppendCsvField(out, fields.strText);
        out.Append("\r\n");
    }
}

std::string CReportExport::Markdown(const ContactList& list)
{
    return Utf8Document([&](CReportStream& out) { WriteMarkdown(list, out); });
}

std::string CReportExport::Json(const ContactList& list)
{
    return Utf8Document([&](CReportStream& out) { WriteJson(list, out); });
}

std::string CReportExport::Csv(const ContactList& list)
{
    return Utf8Document([&](CReportStream& out) { WriteCsv(list, out); });
}
