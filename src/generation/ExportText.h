#pragma once

#include <string_view>

class CReportStream;

// Escaping shared by the exports. The contact base's texts are Windows-1250
// and every mark the formats add or escape is ASCII, which both code pages
// share, so escaped text goes into a stream that converts it as it is handed
// on. Text the user typed (a title) is UTF-8: it is written as ASCII, each
// character beyond it as an escape, so that it passes any conversion.
namespace ExportText
{
// The next character of UTF-8 text from nAt, which moves past it; U+FFFD for
// each byte of a malformed sequence, an overlong form or a surrogate.
char32_t NextCodePoint(std::string_view text, std::size_t& nAt);

// A JSON string with its quotes: " and \ escaped, control characters as \u00XX.
void AppendJsonString(CReportStream& out, std::string_view text);
// The same from UTF-8, with every character beyond ASCII as \uXXXX (two for
// one beyond the Basic Multilingual Plane).
void AppendUtf8AsJsonString(CReportStream& out, std::string_view utf8);

// HTML text or an attribute value: & < > " ' as references, control
// characters other than tab as blanks (a parser takes them for errors).
void AppendHtml(CReportStream& out, std::string_view text);
// The same from UTF-8, with every character beyond ASCII as &#N;.
void AppendUtf8AsHtml(CReportStream& out, std::string_view utf8);
// AppendHtml for HTML that goes inside a JSON string: a backslash doubled and
// a tab escaped too. The quote is a reference already.
void AppendHtmlInJson(CReportStream& out, std::string_view text);

// A contact's sex for people to read, in Windows-1250: "mężczyzna" for 'm',
// "kobieta" for 'k', and any other code as it is.
std::string_view SexWord(const char& cSex);
}
