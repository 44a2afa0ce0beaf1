#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

TEST(CodePage, Cp1250ToUtf8)
{
    struct Case
    {
        std::string cp1250;
        std::string utf8;
    };
    const Case cases[] = {
        { "ASCII stays", "ASCII stays" },
        { std::string("a\0b", 3), std::string("a\0b", 3) },
        { "\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF", // ĄąĆćĘęŁłŃńÓóŚśŹźŻż
            "\xC4\x84\xC4\x85\xC4\x86\xC4\x87\xC4\x98\xC4\x99\xC5\x81\xC5\x82\xC5\x83\xC5\x84\xC3\x93\xC3\xB3\xC5\x9A"
            "\xC5\x9B\xC5\xB9\xC5\xBA\xC5\xBB\xC5\xBC" },
        { "\x80\x84\x96\xA0", "\xE2\x82\xAC\xE2\x80\x9E\xE2\x80\x93\xC2\xA0" }, // € „ – no-break space
        { "\x81\x83\x88\x90\x98", // no character in the code page
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePage::Cp1250ToUtf8(c.cp1250), c.utf8) << c.cp1250;
        std::string strAppended = "x";
        CodePage::AppendCp1250AsUtf8(c.cp1250, strAppended);
        EXPECT_EQ(strAppended, "x" + c.utf8) << c.cp1250;
    }
}

TEST(CodePage, EveryByteConvertsAndComesBack)
{
    // Bytes with a character in the code page go to UTF-8 and back unchanged.
    for (int i = 1; i < 256; ++i) {
        const std::string strByte(1, static_cast<char>(i));
        const std::string strUtf8 = CodePage::Cp1250ToUtf8(strByte);
        if (strUtf8 != "\xEF\xBF\xBD") {
            EXPECT_EQ(CodePage::Utf8ToCp1250(strUtf8), strByte) << i;
        }
    }
}
