#include "platform/CodePage.h"
#include "support/GenerateReport.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string ReadShipped(const char* pszName)
{
    std::ifstream file(std::string(MEROVIL_SHIPPED_DATA) + pszName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

struct Outcome
{
    ContactBaseStats stats;
    std::string strReports;
};

Outcome Generate(const CTempDataDir& dir)
{
    Outcome outcome;
    CContactGenerator generator(5);
    EXPECT_TRUE(generator.LoadBase(dir.Directory()));
    EXPECT_TRUE(generator.GetStats(outcome.stats));
    for (const bool bUseChances : { true, false }) {
        generator.SetParams(bUseChances, { 1, 10, -1 }, { 3, 8, 0 });
        outcome.strReports += GenerateReport(generator, 300);
    }
    return outcome;
}
} // namespace

// The shipped base saved in UTF-8 by an editor, with or without a byte order
// mark, with LF or CR LF, all three files or only some of them, gives the
// very reports and counts of the Windows-1250 original.
TEST(DataEncoding, Utf8FilesGiveTheReportsOfTheirWindows1250Form)
{
    const char* const names[] = { "Opis.frd", "Imiona.frd", "Nazw.frd" };
    std::string original[3];
    for (int i = 0; i < 3; ++i)
        original[i] = ReadShipped(names[i]);
    ASSERT_FALSE(original[0].empty());

    CTempDataDir reference;
    reference.WriteBase(original[2], original[1], original[0]);
    const Outcome expected = Generate(reference);

    struct Variant
    {
        const char* pszName;
        bool bBom;
        bool bLf;
        unsigned nUtf8Files; // bit i: names[i] in UTF-8
    };
    const Variant variants[] = {
        { "UTF-8, CR LF", false, false, 7 },
        { "UTF-8 with BOM, CR LF", true, false, 7 },
        { "UTF-8, LF", false, true, 7 },
        { "UTF-8 with BOM, LF", true, true, 7 },
        { "descriptions in UTF-8, names in Windows-1250", false, false, 1 },
        { "names in UTF-8 with BOM, descriptions in Windows-1250", true, true, 6 },
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.pszName);
        CTempDataDir dir;
        for (int i = 0; i < 3; ++i) {
            std::string text = original[i];
            if ((v.nUtf8Files >> i & 1u) != 0) {
                text = CodePage::Cp1250ToUtf8(text);
                if (v.bBom)
                    text.insert(0, "\xEF\xBB\xBF");
            }
            if (v.bLf)
                text = WithoutCarriageReturns(text);
            dir.Write(names[i], text);
        }
        const Outcome outcome = Generate(dir);
        EXPECT_EQ(std::memcmp(&outcome.stats, &expected.stats, sizeof expected.stats), 0);
        EXPECT_EQ(outcome.strReports, expected.strReports);
    }
}

TEST(DataEncoding, WhichEncodingAFileIsReadIn)
{
    struct Case
    {
        const char* pszName;
        std::string surnames;
        std::string expected; // the surname the report shows, Windows-1250
    };
    const Case cases[] = {
        { "Windows-1250", "\xA3uczak\n", "\xA3uczak" },
        { "UTF-8", "Łuczak\n", "\xA3uczak" },
        { "a byte order mark is no part of the first line",
            "\xEF\xBB\xBF"
            "Nowak\n",
            "Nowak" },
        { "ASCII", "Nowak\n", "Nowak" },
        { "a character Windows-1250 lacks", "Nguy\xE1\xBB\x85n\n", "Nguy?n" },
        // One stray Windows-1250 byte makes the whole file Windows-1250, as
        // files were read before; its UTF-8 line then reads as two bytes a letter.
        { "a UTF-8 line in a Windows-1250 file", "\xA3uczak\nŁuczak\n", "\xA3uczak" },
    };
    for (const Case& c : cases) {
        CTempDataDir dir;
        dir.WriteBase(c.surnames, "{meskie}\nJan\n{zenskie}\nAnna\n", "@\nOpis\n");
        CContactGenerator generator(1);
        ASSERT_TRUE(generator.LoadBase(dir.Directory())) << c.pszName;
        EXPECT_EQ(generator.GetBase().GetSurname(0), c.expected) << c.pszName;
    }
}
