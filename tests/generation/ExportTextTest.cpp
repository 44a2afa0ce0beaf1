/*
 * Tests the escapers and note naming used by exports. Written runs an escaper into a CReportStream
 * whose sink collects every block into one string, and it calls Finish before returning that
 * string. CodePoints decodes UTF-8 by calling NextCodePoint repeatedly. The cases fix how
 * malformed UTF-8 is replaced and how HTML and JSON text are escaped. They also fix how titles
 * become ASCII, and how note file names are made portable and numbered.
 */
#include "generation/ExportText.h"
#include "generation/NoteExport.h"
#include "generation/ReportStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// What an escaper writes, as the bytes it appends.
std::string Written(const std::function<void(CReportStream&)>& write)
{
    std::string str;
    CReportStream out(
        [&](std::string_view block) {
            str.append(block);
            return true;
        },
        CReportStream::Encoding::Cp1250);
    write(out);
    out.Finish();
    return str;
}

std::u32string CodePoints(std::string_view text)
{
    std::u32string points;
    for (std::size_t nAt = 0; nAt < text.size();)
        points += ExportText::NextCodePoint(text, nAt);
    return points;
}
} // namespace

TEST(ExportText, DecodesUtf8AndReplacesWhatIsMalformed)
{
    const struct
    {
        const char* pszCase;
        std::string_view text;
        std::u32string expected;
    } cases[] = {
        { "ASCII and Polish", "a\xC5\x82\xC3\xB3", U"a\u0142\u00F3" },
        { "three and four bytes", "\xE2\x98\x83\xF0\x9F\x98\x80", U"\u2603\U0001F600" },
        { "a lone follower", "\x80x", U"\uFFFDx" },
        { "a cut sequence", "\xE2\x98x", U"\uFFFDx" },
        { "an overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD" },
        { "an overlong three bytes", "\xE0\x80\xAF", U"\uFFFD" },
        { "a surrogate", "\xED\xA0\x80", U"\uFFFD" },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD" },
        { "cut at the end", "a\xF0\x9F", U"a\uFFFD" },
    };
    // The overlong slash yields two U+FFFD but the overlong three-byte form only one, so these
    // cases pin how many bytes each kind of malformed sequence consumes.
    for (const auto& c : cases)
        EXPECT_EQ(CodePoints(c.text), c.expected) << c.pszCase;
}

TEST(ExportText, EscapesForHtmlAndJson)
{
    // Windows-1250 text: ó is 0xF3, which passes as it is.
    const std::string_view text = "<a href=\"x\">&'\xF3\\\t\x01\x7F";
    EXPECT_EQ(Written([&](CReportStream& out) { ExportText::AppendHtml(out, text); }),
        "&lt;a href=&quot;x&quot;&gt;&amp;&#39;\xF3\\\t  ");
    EXPECT_EQ(Written([&](CReportStream& out) { ExportText::AppendHtmlInJson(out, text); }),
        "&lt;a href=&quot;x&quot;&gt;&amp;&#39;\xF3\\\\\\t  ");
    EXPECT_EQ(Written([&](CReportStream& out) { ExportText::AppendJsonString(out, text); }),
        "\"<a href=\\\"x\\\">&'\xF3\\\\\\u0009\\u0001\x7F\"");

    // A title in UTF-8 comes out as ASCII, whatever it holds.
    const std::string_view title = "\xC5\x81\xC3\xB3"
                                   "d\xC5\xBA & \"\xF0\x9F\x98\x80\" \xC2\x85\x01\xEF\xBF\xBF\xFF";
    EXPECT_EQ(Written([&](CReportStream& out) { ExportText::AppendUtf8AsHtml(out, title); }),
        "&#321;&#243;d&#378; &amp; &quot;&#128512;&quot;   &#65533;&#65533;");
    EXPECT_EQ(Written([&](CReportStream& out) { ExportText::AppendUtf8AsJsonString(out, title); }),
        "\"\\u0141\\u00F3d\\u017A & \\\"\\uD83D\\uDE00\\\" \\u0085\\u0001\\uFFFF\\uFFFD\"");
}

TEST(NoteExport, FileNamesAreSafeEverywhere)
{
    // Reserved device names get a leading underscore regardless of letter case or extension, but
    // longer words such as CONTACT and COM10 do not.
    const struct
    {
        std::string_view name;
        const char* pszExpected;
    } cases[] = {
        { "01 Jan Kowalski", "01 Jan Kowalski" },
        { "02 \xC5\x81ucja \xC5\xBB\xC3\xB3\xC5\x82w", "02 \xC5\x81ucja \xC5\xBB\xC3\xB3\xC5\x82w" },
        { "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j" },
        { "link [[x]] #tag ^block", "link __x__ _tag _block" },
        { "tab\there\x7F\xC2\x85", "tab_here__" },
        { "trailing dots and blanks. . ", "trailing dots and blanks" },
        { "  leading blanks", "leading blanks" },
        { ".hidden", "_.hidden" },
        { "", "_" },
        { " . ", "_" },
        { "CON", "_CON" },
        { "nul.txt", "_nul.txt" },
        { "Com1", "_Com1" },
        { "LPT9 .md", "_LPT9 .md" },
        { "COM\xC2\xB9", "_COM\xC2\xB9" },
        { "CONTACT", "CONTACT" },
        { "COM10", "COM10" },
        { "bad \xFF utf-8", "bad \xEF\xBF\xBD utf-8" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNoteExport::SafeFileName(c.name), c.pszExpected) << c.name;

    // At most 120 bytes, never half a character.
    std::string strLong(119, 'a');
    // This makes 123 bytes. Cutting at 120 would split the first ł, so both letters go and 119
    // bytes remain.
    strLong += "\xC5\x82\xC5\x82";
    EXPECT_EQ(CNoteExport::SafeFileName(strLong), std::string(119, 'a'));
}

TEST(NoteExport, NamesAreNumberedToTheWidestAndTheIndexAvoidsThem)
{
    ContactList list;
    for (int n = 1; n <= 10; ++n) {
        GeneratedContact contact;
        contact.nNumber = n;
        // Contact 3 has no names, so its note name is its number alone.
        contact.svFirstName = n == 3 ? "" : "Jan";
        contact.svSurname = n == 3 ? "" : "Kowal";
        list.contacts.push_back(contact);
    }
    const std::vector<std::string> names = CNoteExport::NoteNames(list);
    ASSERT_EQ(names.size(), 10u);
    // The widest number is 10, so every number is padded to two digits.
    EXPECT_EQ(names[0], "01 Jan Kowal");
    EXPECT_EQ(names[2], "03"); // no names: the number alone
    EXPECT_EQ(names[9], "10 Jan Kowal");
    EXPECT_EQ(CNoteExport::IndexName("Kontakty", names), "Kontakty");
    // A title that matches a note name in everything but letter case still gets the suffix, so the
    // index name avoids case-only clashes.
    EXPECT_EQ(CNoteExport::IndexName("01 jan kowal", names), "01 jan kowal (indeks)");
}
