#include "generation/ReportExport.h"

#include "base/ContactBase.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"

#include <cstdio>

namespace
{
// One contact's fields, still in Windows-1250: every mark that the formats
// add or escape is ASCII, which both code pages share, so each export is
// converted to UTF-8 once, as a whole.
struct ContactFields
{
    std::string_view strFirstName;
    std::string_view strSurname;
    std::string_view strSex;
    std::string_view strText;
};

ContactFields FieldsOf(const CContactBase& base, const GeneratedContact& contact)
{
    return ContactFields {
        base.GetFirstName(contact.cSex, contact.nFirstNameIndex),
        base.GetSurname(contact.nSurnameIndex),
        std::string_view(&contact.cSex, 1),
        contact.pszText != nullptr ? std::string_view(contact.pszText) : std::string_view(),
    };
}

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}
} // namespace

std::string CReportExport::JsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char sz[7];
            std::snprintf(sz, sizeof sz, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += sz;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string CReportExport::CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CReportExport::MarkdownText(std::string_view text)
{
    // Inline marks are escaped everywhere; a mark that would start a heading,
    // list or quote is escaped only at the start. Control characters, which
    // could break the line, become blanks.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsControl(c) && c != '\t') {
            out += ' ';
            continue;
        }
        const bool bInline = std::string_view("\\`*_[]<>|~&").find(c) != std::string_view::npos;
        const bool bLeading = i == 0 && std::string_view("#-+=>").find(c) != std::string_view::npos;
        if (bInline || bLeading)
            out += '\\';
        out += c;
    }
    // "1. text" would become a numbered list.
    const std::size_t nDigits = out.find_first_not_of("0123456789");
    if (nDigits > 0 && nDigits != std::string::npos && (out[nDigits] == '.' || out[nDigits] == ')'))
        out.insert(nDigits, 1, '\\');
    return out;
}

std::string CReportExport::Markdown(const CContactBase& base, const std::vector<GeneratedContact>& contacts, int nCount)
{
    std::string out;
    int nNumber = 0;
    for (const GeneratedContact& contact : contacts) {
        const ContactFields fields = FieldsOf(base, contact);
        out += "## " + std::to_string(++nNumber) + ". " + MarkdownText(fields.strFirstName) + " "
            + MarkdownText(fields.strSurname) + "\n\n";
        out += "- Zdolno\x9C\xE6 Specjalna: " + std::to_string(contact.nSpecialAbility) + "\n";
        out += "- Wiarygodno\x9C\xE6: " + std::to_string(contact.nReliability) + "\n";
        out += "- P\xB3"
               "e\xE6: "
            + MarkdownText(fields.strSex) + "\n\n";
        out += MarkdownText(fields.strText) + "\n\n";
    }
    if (nCount > 0 && contacts.size() < static_cast<std::size_t>(nCount))
        out += "**" + std::string(CReportWriter::s_pszShortage) + "**\n";
    return CodePage::Cp1250ToUtf8(out);
}

std::string CReportExport::Json(const CContactBase& base, const std::vector<GeneratedContact>& contacts)
{
    if (contacts.empty())
        return "[]\n";
    std::string out = "[\n";
    int nNumber = 0;
    for (const GeneratedContact& contact : contacts) {
        const ContactFields fields = FieldsOf(base, contact);
        out += nNumber > 0 ? ",\n" : "";
        out += "  {\"number\": " + std::to_string(++nNumber) + ", \"firstName\": " + JsonString(fields.strFirstName)
            + ", \"surname\": " + JsonString(fields.strSurname) + ", \"sex\": " + JsonString(fields.strSex)
            + ", \"specialAbility\": " + std::to_string(contact.nSpecialAbility) + ", \"reliability\": "
            + std::to_string(contact.nReliability) + ", \"text\": " + JsonString(fields.strText) + "}";
    }
    return CodePage::Cp1250ToUtf8(out + "\n]\n");
}

std::string CReportExport::Csv(const CContactBase& base, const std::vector<GeneratedContact>& contacts)
{
    std::string out = "number,firstName,surname,sex,specialAbility,reliability,text\r\n";
    int nNumber = 0;
    for (const GeneratedContact& contact : contacts) {
        const ContactFields fields = FieldsOf(base, contact);
        out += std::to_string(++nNumber) + "," + CsvField(fields.strFirstName) + "," + CsvField(fields.strSurname) + ","
            + CsvField(fields.strSex) + "," + std::to_string(contact.nSpecialAbility) + ","
            + std::to_string(contact.nReliability) + "," + CsvField(fields.strText) + "\r\n";
    }
    return CodePage::Cp1250ToUtf8(out);
}
