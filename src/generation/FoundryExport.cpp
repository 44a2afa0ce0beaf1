/*
 * Writes two Foundry import documents as JSON into a CReportStream: a journal with one HTML page
 * per generated contact, and a roll table whose results are a contact base's descriptions,
 * weighted by their odds of being drawn. Both build the text by appending pieces in order. User
 * and base text goes through ExportText's escapers. Each entry first checks IsGood, so a failing
 * stream ends the loop. AppendId gives every page and result an id of fixed width, and CurveText
 * spells out the special-ability curve in the table's description.
 */
#include "generation/FoundryExport.h"

#include "base/ContactBase.h"
#include "generation/DescriptionOdds.h"
#include "generation/ExportText.h"
#include "generation/ReportStream.h"
#include "generation/ReportWriter.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Foundry spaces sort values this far apart (CONST.SORT_INTEGER_DENSITY).
constexpr long long kSortStep = 100000;

// A weight is the odds times this many per description: the table keeps
// about three digits of each description's odds.
constexpr double kWeightPerDescription = 1000.0;

// Writes a quoted id of exactly s_nIdLength characters: the prefix, then n padded on the left with
// zeros. For prefix "strona" and n = 12, 16 - 6 - 2 = 8 zeros give "strona0000000012".
void AppendId(CReportStream& out, std::string_view svPrefix, long long n)
{
    std::string strDigits = std::to_string(n);
    strDigits.insert(0, CFoundryExport::s_nIdLength - svPrefix.size() - strDigits.size(), '0');
    out.Append('"');
    out.Append(svPrefix);
    out.Append(strDigits);
    out.Append('"');
}

// Joins start, end and nonlinearity with commas, each to 15 significant digits. Where NumberText
// yields no digits, the value's kind is written instead: nan, -inf or inf.
std::string CurveText(const CurveValues& curve)
{
    std::string strText;
    for (const double d : { curve.dStart, curve.dEnd, curve.dNonlinearity }) {
        std::string strNumber = NumberText::FixedSignificant(d, 15, false);
        if (strNumber.empty())
            strNumber = std::isnan(d) ? "nan" : d < 0 ? "-inf" : "inf";
        strText += (strText.empty() ? "" : ",") + strNumber;
    }
    return strText;
}
} // namespace

void CFoundryExport::WriteJournal(const ContactList& list, const Journal& journal, CReportStream& out)
{
    out.Append("{\n  \"name\": ");
    ExportText::AppendUtf8AsJsonString(out, journal.svTitle);
    out.Append(",\n  \"pages\": [");
    std::string strName;
    for (const GeneratedContact& contact : list.contacts) {
        if (!out.IsGood())
            return;
        // Only the first page, the one at the vector's first element, goes without a leading
        // comma.
        out.Append(&contact == list.contacts.data() ? "\n    {\"_id\": " : ",\n    {\"_id\": ");
        AppendId(out, "strona", contact.nNumber);
        // A page needs a name (plain text, not HTML): a contact whose base
        // has no names gets its number.
        strName.assign(contact.svFirstName);
        if (!contact.svFirstName.empty() && !contact.svSurname.empty())
            strName += ' ';
        strName += contact.svSurname;
        if (strName.empty())
            strName = "Kontakt " + std::to_string(contact.nNumber);
        out.Append(", \"name\": ");
        ExportText::AppendJsonString(out, strName);
        out.Append(", \"type\": \"text\", \"sort\": ");
        // Sort values follow contact numbers in steps of kSortStep, so contact 3 sorts at 300000
        // and the pages keep the report's order.
        out.AppendNumber(contact.nNumber * kSortStep);
        out.Append(", \"text\": {\"format\": 1, \"content\": \"<p>");
        out.Append(CReportWriter::s_pszSpecialAbility);
        out.Append(": <strong>");
        out.AppendNumber(contact.nSpecialAbility);
        out.Append("</strong><br>");
        // A player journal leaves the reliability line out.
        if (!journal.bPlayer) {
            out.Append(CReportWriter::s_pszReliability);
            out.Append(": <strong>");
            out.AppendNumber(contact.nReliability);
            out.Append("</strong><br>");
        }
        out.Append(CReportWriter::s_pszSex);
        out.Append(": <strong>");
        ExportText::AppendHtmlInJson(out, ExportText::SexWord(contact.cSex));
        out.Append("</strong></p><p>");
        ExportText::AppendHtmlInJson(out, contact.svText);
        out.Append("</p>\"}}");
    }
    // An empty list closes as "pages": [] on the same line.
    out.Append(list.contacts.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

void CFoundryExport::WriteRollTable(const CContactBase& base, const Table& table, CReportStream& out)
{
    // One odds value per description of the base, in the base's order; zero means the description
    // cannot come.
    const std::vector<double> odds = CDescriptionOdds::FirstDraw(base, table.special, table.bUseChances);
    // The scale grows with the number of descriptions that can come. Odds 0.5, 0.25, 0.25 and 0
    // have 3 positive values, so dScale = 3000, the weights are 1500, 750, 750 and 0, and the
    // total is 3000.
    const double dScale = kWeightPerDescription
        * static_cast<double>(std::count_if(odds.begin(), odds.end(), [](double d) { return d > 0.0; }));
    std::vector<long long> weights(odds.size(), 0);
    long long nTotal = 0;
    for (std::size_t i = 0; i < odds.size(); ++i) {
        // Foundry takes only weights of 1 and more.
        if (odds[i] > 0.0)
            weights[i] = std::max(1LL, std::llround(odds[i] * dScale));
        nTotal += weights[i];
    }

    out.Append("{\n  \"name\": ");
    ExportText::AppendUtf8AsJsonString(out, table.svTitle);
    // "Opisy kontaktów: waga wyniku to szansa, że program wylosuje ten opis
    // jako jeden kontakt (krzywa zdolności specjalnej ...; szanse opisów ...)."
    out.Append(",\n  \"description\": \"<p>Opisy kontakt\xF3w: waga wyniku to szansa, \xBF"
               "e program wylosuje ten opis jako jeden kontakt (krzywa zdolno\x9C"
               "ci specjalnej ");
    out.Append(CurveText(table.special));
    out.Append(table.bUseChances ? "; szanse opis\xF3w uwzgl\xEA"
                                   "dnione).</p>\""
                                 : "; szanse opis\xF3w pomini\xEAte).</p>\"");
    out.Append(",\n  \"formula\": \"");
    // With no positive weight the formula stays empty, and no result follows.
    if (nTotal > 0) {
        out.Append("1d");
        out.AppendNumber(nTotal);
    }
    out.Append("\",\n  \"replacement\": true,\n  \"displayRoll\": true,\n  \"results\": [");
    long long nRangeEnd = 0;
    bool bFirst = true;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!out.IsGood())
            return;
        // A description of weight 0 gets no result. The others take their ids from index plus 1,
        // so ids stay unique but can skip numbers.
        if (weights[i] == 0)
            continue;
        const ContactDescription description = base.GetDescription(static_cast<int>(i));
        out.Append(bFirst ? "\n    {\"_id\": " : ",\n    {\"_id\": ");
        bFirst = false;
        // Index 0 gives "wynik" followed by ten zeros and 1, 16 characters in all.
        AppendId(out, "wynik", static_cast<long long>(i) + 1);
        out.Append(", \"type\": \"text\", \"text\": \"<p>");
        ExportText::AppendHtmlInJson(
            out, std::string_view(description.pszText, static_cast<std::size_t>(description.nTextLength)));
        out.Append("</p>");
        if (description.pszFemaleText != nullptr) {
            out.Append("<p><em>Kobieta:</em> ");
            ExportText::AppendHtmlInJson(out,
                std::string_view(description.pszFemaleText, static_cast<std::size_t>(description.nFemaleTextLength)));
            out.Append("</p>");
        }
        out.Append("<p><small>");
        out.Append(CReportWriter::s_pszSpecialAbility);
        out.Append(' ');
        // The levels shown are clamped to 1..10, whatever the base holds.
        out.AppendNumber(std::clamp(description.nLevelFrom, 1, 10));
        out.Append('\x96'); // an en dash
        out.AppendNumber(std::clamp(description.nLevelTo, 1, 10));
        out.Append(" \xB7 ");
        out.Append(CReportWriter::s_pszSex);
        out.Append(": ");
        ExportText::AppendHtmlInJson(
            out, description.cSex == 'n' ? std::string_view("dowolna") : ExportText::SexWord(description.cSex));
        // The chance is shown only when the weights took chances into account and it is below 100.
        if (table.bUseChances && description.nChance < 100) {
            out.Append(" \xB7 szansa ");
            out.AppendNumber(description.nChance);
            out.Append('%');
        }
        out.Append("</small></p>\", \"weight\": ");
        out.AppendNumber(weights[i]);
        out.Append(", \"range\": [");
        // Ranges follow each other from 1. Weights 1500, 750 and 750 give [1, 1500], [1501, 2250]
        // and [2251, 3000], which matches the formula 1d3000.
        out.AppendNumber(nRangeEnd + 1);
        out.Append(", ");
        nRangeEnd += weights[i];
        out.AppendNumber(nRangeEnd);
        out.Append("], \"drawn\": false}");
    }
    // If bFirst is still set, no result was written, so the array closes empty on the same line.
    out.Append(bFirst ? "]\n}\n" : "\n  ]\n}\n");
}
