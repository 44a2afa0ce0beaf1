#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace
{
// The C library's own idea of one Windows-1250 byte in UTF-8, empty when it
// has none: an independent table to compare ours with.
std::string IconvCp1250ToUtf8(char cByte)
{
    const iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "no iconv";
    char in[1] = { cByte };
    char out[8] = {};
    char* pIn = in;
    char* pOut = out;
    std::size_t nIn = 1;
    std::size_t nOut = sizeof out;
    const std::size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    return r == static_cast<std::size_t>(-1) ? std::string() : std::string(out, sizeof out - nOut);
}
} // namespace

TEST(CodePage, EveryByteAsTheCLibraryConvertsIt)
{
    const std::string strUndefined = "\xEF\xBF\xBD";
    for (int n = 0; n < 256; ++n) {
        const char c = static_cast<char>(n);
        const std::string strExpected = IconvCp1250ToUtf8(c);
        if (strExpected == "no iconv")
            GTEST_SKIP() << "iconv has no Windows-1250";
        const std::string strUtf8 = CodePage::Cp1250ToUtf8(std::string(1, c));
        EXPECT_EQ(strUtf8, strExpected.empty() ? strUndefined : strExpected) << "byte " << n;
        if (!strExpected.empty()) {
            EXPECT_EQ(CodePage::Utf8ToCp1250(strUtf8), std::string(1, c)) << "byte " << n;
        }
    }
}

TEST(CodePage, PolishTextBothWays)
{
    const std::string strCp1250 = "Za\xBF\xF3\xB3\xE6 g\xEAsi\xB9 ja\x9F\xF1 \xAF\xD3\xA3\xC6 \x8C\x8F\xA5\xCA";
    const std::string strUtf8 = "Zażółć gęsią jaźń ŻÓŁĆ ŚŹĄĘ";
    EXPECT_EQ(CodePage::Cp1250ToUtf8(strCp1250), strUtf8);
    EXPECT_EQ(CodePage::Utf8ToCp1250(strUtf8), strCp1250);
    EXPECT_EQ(CodePage::Cp1250ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage, OneQuestionMarkForEachCharacterWithoutAByte)
{
    struct Case
    {
        std::string strUtf8;
        std::string strCp1250;
    };
    const Case cases[] = {
        { "\xE2\x82\xAC", "\x80" }, // the euro sign has one
        { "\xE4\xB8\xAD!", "?!" }, // a CJK character has none
        { "\xF0\x9F\x98\x80", "?" }, // nor has an emoji
        { "a\xC3", "a?" }, // cut short at the end
        { "\xE2\x82x", "?x" }, // cut short before an ASCII letter
        { "\x80\x80x", "?x" }, // stray continuation bytes
        { "\xC0\x80", "?" }, // an overlong NUL
        { "\xED\xA0\x80", "?" }, // a surrogate
        { "\xF4\x90\x80\x80", "?" }, // above U+10FFFF
        { "\xFF", "?" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePage::Utf8ToCp1250(c.strUtf8), c.strCp1250) << c.strUtf8;
}
