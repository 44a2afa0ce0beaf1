/*
 * Writes text into a CReportStream escaped for JSON or HTML, in two families. Byte-wise functions
 * handle the base's single-byte texts and touch only ASCII marks. UTF-8 functions decode with
 * NextCodePoint and write everything beyond printable ASCII as numeric escapes. AppendEscaped
 * hands each run of unescaped bytes to the stream in one Append and calls the escaper only at the
 * marked bytes.
 */
#include "generation/ExportText.h"

#include "generation/ReportStream.h"

#include <cstdio>

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char c)
{
    // Tab is the one C0 character kept; DEL counts as a control too.
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
}

// Appends text to out with each character that needsEscape(c) takes written
// by escape(c), and the runs between them as they are.
template <class NeedsEscape, class Escape>
void AppendEscaped(CReportStream& out, std::string_view text, NeedsEscape&& needsEscape, Escape&& escape)
{
    std::size_t nRun = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!needsEscape(text[i]))
            continue;
        // nRun is where the pending run of plain bytes starts; flushing that run before each
        // escape keeps the output in order, and the final Append writes the tail, even when it is
        // empty.
        out.Append(text.substr(nRun, i - nRun));
        escape(text[i]);
        nRun = i + 1;
    }
    out.Append(text.substr(nRun));
}

bool NeedsHtmlEscape(char c)
{
    return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || IsControl(c);
}

void AppendHtmlEscape(CReportStream& out, char c)
{
    switch (c) {
    case '&': out.Append("&amp;"); break;
    case '<': out.Append("&lt;"); break;
    case '>': out.Append("&gt;"); break;
    case '"': out.Append("&quot;"); break;
    case '\'': out.Append("&#39;"); break;
    // Reached only for control characters, since NeedsHtmlEscape lets nothing else through to
    // here.
    default: out.Append(' '); break; // a control character
    }
}

void AppendUnicodeEscape(CReportStream& out, char32_t c)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "\\u%04X", static_cast<unsigned>(c));
    out.Append(sz);
}
} // namespace

namespace ExportText
{
char32_t NextCodePoint(std::string_view text, std::size_t& nAt)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char nLead = byte(nAt++);
    if (nLead < 0x80)
        return nLead;
    // A stray continuation byte (80..BF), the overlong two-byte leads C0 and C1, and leads F5..FF
    // (beyond U+10FFFF) all fall to 0 and give one replacement for the single byte consumed.
    const int nFollowers = nLead >= 0xC2 && nLead <= 0xDF ? 1
        : nLead >= 0xE0 && nLead <= 0xEF                  ? 2
        : nLead >= 0xF0 && nLead <= 0xF4                  ? 3
                                                          : 0;
    if (nFollowers == 0)
        return kReplacement;
    // The lead keeps 6 - nFollowers payload bits: 0x3F >> 1 = 0x1F for a two-byte lead, 0x0F for
    // three, 0x07 for four.
    char32_t c = nLead & (0x3F >> nFollowers);
    for (int i = 0; i < nFollowers; ++i) {
        if (nAt >= text.size() || (byte(nAt) & 0xC0) != 0x80)
            return kReplacement; // the byte that broke the sequence starts the next one
        c = (c << 6) | (byte(nAt++) & 0x3F);
    }
    // Overlong forms fall below the smallest value of their length, e.g. E0 80 80 decodes to 0,
    // which is below 0x800.
    const char32_t nSmallest = nFollowers == 1 ? 0x80 : nFollowers == 2 ? 0x800 : 0x10000;
    if (c < nSmallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    return c;
}

void AppendJsonString(CReportStream& out, std::string_view text)
{
    out.Append('"');
    AppendEscaped(
        out, text, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; },
        [&](char c) {
            if (c == '"' || c == '\\') {
                out.Append('\\');
                out.Append(c);
                return;
            }
            AppendUnicodeEscape(out, static_cast<unsigned char>(c));
        });
    out.Append('"');
}

void AppendUtf8AsJsonString(CReportStream& out, std::string_view utf8)
{
    out.Append('"');
    for (std::size_t nAt = 0; nAt < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, nAt);
        if (c == '"' || c == '\\') {
            out.Append('\\');
            out.Append(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F) {
            out.Append(static_cast<char>(c));
        } else if (c > 0xFFFF) {
            // Beyond U+FFFF a surrogate pair: for U+1F600, 0xF600 gives high 0xD800 + 0x3D =
            // 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
            AppendUnicodeEscape(out, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnicodeEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            AppendUnicodeEscape(out, c);
        }
    }
    out.Append('"');
}

void AppendHtml(CReportStream& out, std::string_view text)
{
    AppendEscaped(out, text, NeedsHtmlEscape, [&](char c) { AppendHtmlEscape(out, c); });
}

void AppendUtf8AsHtml(CReportStream& out, std::string_view utf8)
{
    for (std::size_t nAt = 0; nAt < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, nAt);
        // C1 controls are no more welcome than C0 ones, as references too.
        if (c < 0x80 && NeedsHtmlEscape(static_cast<char>(c))) {
            AppendHtmlEscape(out, static_cast<char>(c));
        } else if (c < 0x80) {
            out.Append(static_cast<char>(c));
        } else if (c < 0xA0) {
            out.Append(' ');
        } else {
            // Noncharacters are parse errors as references: they become U+FFFD.
            const bool bNoncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
            out.Append("&#");
            out.AppendNumber(bNoncharacter ? kReplacement : c);
            out.Append(';');
        }
    }
}

void AppendHtmlInJson(CReportStream& out, std::string_view text)
{
    AppendEscaped(
        out, text, [](char c) { return c == '\\' || c == '\t' || NeedsHtmlEscape(c); },
        [&](char c) {
            if (c == '\\')
                out.Append("\\\\");
            else if (c == '\t')
                out.Append("\\t");
            else
                AppendHtmlEscape(out, c);
        });
}

std::string_view SexWord(const char& cSex)
{
    if (cSex == 'm')
        return "m\xEA\xBF"
               "czyzna";
    if (cSex == 'k')
        return "kobieta";
    // Any other code comes back as itself; the view points at the caller's char, which is why it
    // is taken by reference and must outlive the view.
    return std::string_view(&cSex, 1);
}
}
