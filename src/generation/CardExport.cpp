/*
 * Writes a contact list as one printable HTML page of cards. A fixed head and style sheet are
 * followed by the title, written twice, into the title element and the h1. One article per contact
 * follows, with its number, names, levels, sex word and text. A shortage note comes after the
 * cards when the list fell short.
 */
#include "generation/CardExport.h"

#include "generation/ExportText.h"
#include "generation/ReportStream.h"
#include "generation/ReportWriter.h"

namespace
{
// Cards are inline blocks: a line of them moves to the next page whole, in
// every browser, where a split of a grid or flex item is left to the engine.
// The container's font size of 0 keeps the blanks between cards from taking
// room; the cards set their own.
constexpr std::string_view s_svHead = R"(<!DOCTYPE html>
<html lang="pl">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";

// Closes the title element opened by s_svHead and opens the h1. A card's width of 50% minus 3mm
// plus its 1.5mm side margins adds up to exactly 50%, so two fit on a line; below 150mm of screen,
// one does.
constexpr std::string_view s_svStyle = R"(</title>
<style>
@page { size: A4; margin: 12mm; }
* { box-sizing: border-box; }
body { margin: 0 auto; padding: 6mm; max-width: 210mm; color: #111; background: #fff;
  font: 11pt/1.35 "DejaVu Sans", "Segoe UI", Arial, sans-serif; }
h1 { font-size: 15pt; margin: 0 0 4mm; }
.cards { font-size: 0; }
.card { display: inline-block; vertical-align: top; width: calc(50% - 3mm); margin: 0 1.5mm 3mm;
  padding: 3mm 4mm; border: 0.3mm solid #444; border-radius: 2mm; font-size: 11pt;
  break-inside: avoid; page-break-inside: avoid; }
.card h2 { font-size: 12.5pt; margin: 0 0 1.5mm; }
.card h2 .number { color: #555; font-weight: normal; }
.levels { list-style: none; margin: 0 0 1.5mm; padding: 0; font-size: 9.5pt; color: #333; }
.levels li { display: inline-block; margin-right: 4mm; }
.card p { margin: 0; }
.shortage { font-weight: bold; margin: 2mm 1.5mm; }
@media screen and (max-width: 150mm) { .card { width: calc(100% - 3mm); } }
@media print { body { padding: 0; max-width: none; } }
</style>
</head>
<body>
<h1>)";

// Emits one item of the levels list, e.g. "<li>label: <b>7</b></li>" for level 7.
void AppendLevel(CReportStream& out, const char* pszLabel, int nLevel)
{
    out.Append("<li>");
    out.Append(pszLabel);
    out.Append(": <b>");
    out.AppendNumber(nLevel);
    out.Append("</b></li>");
}
} // namespace

void CCardExport::WriteHtml(const ContactList& list, const Page& page, CReportStream& out)
{
    out.Append(s_svHead);
    // The title is UTF-8, unlike the base's texts, so it goes through the UTF-8 escaping rather
    // than AppendHtml.
    ExportText::AppendUtf8AsHtml(out, page.svTitle);
    out.Append(s_svStyle);
    ExportText::AppendUtf8AsHtml(out, page.svTitle);
    out.Append("</h1>\n<main class=\"cards\">\n");
    for (const GeneratedContact& contact : list.contacts) {
        // Checked once per card; stopping here leaves the page without its closing main, body and
        // html tags.
        if (!out.IsGood())
            return;
        out.Append("<article class=\"card\"><h2><span class=\"number\">");
        out.AppendNumber(contact.nNumber);
        out.Append(".</span> ");
        ExportText::AppendHtml(out, contact.svFirstName);
        out.Append(' ');
        ExportText::AppendHtml(out, contact.svSurname);
        out.Append("</h2><ul class=\"levels\">");
        AppendLevel(out, CReportWriter::s_pszSpecialAbility, contact.nSpecialAbility);
        // Player pages leave out the reliability item; special ability and sex are always shown.
        if (!page.bPlayer)
            AppendLevel(out, CReportWriter::s_pszReliability, contact.nReliability);
        out.Append("<li>");
        out.Append(CReportWriter::s_pszSex);
        out.Append(": <b>");
        ExportText::AppendHtml(out, ExportText::SexWord(contact.cSex));
        out.Append("</b></li></ul><p>");
        ExportText::AppendHtml(out, contact.svText);
        out.Append("</p></article>\n");
    }
    out.Append("</main>\n");
    if (list.IsShort()) {
        out.Append("<p class=\"shortage\">");
        out.Append(CReportWriter::s_pszShortage);
        out.Append("</p>\n");
    }
    out.Append("</body>\n</html>\n");
}
