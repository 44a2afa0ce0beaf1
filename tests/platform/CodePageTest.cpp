#include "platform/CodePage.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <string>

namespace
{
// The C library's own idea of one Windows-1250 byte in UTF-8, empty when it
// has none: an independent table to compare ours with.
#ifdef _WIN32
// Windows' own code page 1250, through UTF-16.
std::string IconvCp1250ToUtf8(char cByte)
{
    wchar_t wide[2] = {};
    // The five bytes the code page leaves undefined come back as C1 controls.
    if (::MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &cByte, 1, wide, 2) != 1
        || (wide[0] >= 0x80 && wide[0] <= 0x9F))
        return std::string();
    char out[8] = {};
    const int nOut = ::WideCharToMultiByte(CP_UTF8, 0, wide, 1, out, sizeof out, nullptr, nullptr);
    return std::string(out, static_cast<std::size_t>(nOut > 0 ? nOut : 0));
}
#else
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
#endif
} // namespace

TEST(CodePage, EveryByteAsTheCLibraryConvertsIt)
{
    const std::string strUndefined = "\xEF\xBF\xBD";
    for (int n = 0; n < 256; ++n) {
        const char c = static_cast<char>(n);
        const std::string strExpected = IconvCp1250ToUtf8(c);
        if (strExpected == "no iconv")
            GTEST_SKIP() << "iconv has no Windows-1250";
        EXPECT_EQ(CodePage::Cp1250ToUtf8(std::string(1, c)), strExpected.empty() ? strUndefined : strExpected)
            << "byte " << n;
    }
}

TEST(CodePage, PolishText)
{
    const std::string strCp1250 = "Za\xBF\xF3\xB3\xE6 g\xEAsi\xB9 ja\x9F\xF1 \xAF\xD3\xA3\xC6 \x8C\x8F\xA5\xCA \x80";
    EXPECT_EQ(CodePage::Cp1250ToUtf8(strCp1250), "Zażółć gęsią jaźń ŻÓŁĆ ŚŹĄĘ €");
    EXPECT_EQ(CodePage::Cp1250ToUtf8(std::string("a\0b\x81", 4)), std::string("a\0b\xEF\xBF\xBD", 6));
}

TEST(CodePage, HighBytesAnywhereInRunsOfAscii)
{
    // ASCII goes eight bytes at a time: an "ó" at every place in and around such a word.
    const std::string strAscii = "abcdefghijklmnopq";
    for (std::size_t nAt = 0; nAt <= strAscii.size(); ++nAt) {
        const std::string_view before = std::string_view(strAscii).substr(0, nAt);
        const std::string_view after = std::string_view(strAscii).substr(nAt);
        std::string strCp1250(before);
        strCp1250 += "\xF3";
        strCp1250 += after;
        std::string strUtf8(before);
        strUtf8 += "\xC3\xB3";
        strUtf8 += after;
        EXPECT_EQ(CodePage::Cp1250ToUtf8(strCp1250), strUtf8) << nAt;
    }
}

TEST(CodePage, AppendedBlockByBlockIsTheWholeConversion)
{
    const std::string strCp1250 = "Za\xBF\xF3\xB3\xE6 g\xEAsi\xB9 \x81 \x80";
    std::string strExpected = "x";
    strExpected += CodePage::Cp1250ToUtf8(strCp1250);
    for (std::size_t nSplit = 0; nSplit <= strCp1250.size(); ++nSplit) {
        std::string strAppended(1 + 3 * strCp1250.size(), 'x');
        std::size_t nUsed = 1;
        nUsed += CodePage::WriteCp1250AsUtf8(std::string_view(strCp1250).substr(0, nSplit), strAppended.data() + nUsed);
        nUsed += CodePage::WriteCp1250AsUtf8(std::string_view(strCp1250).substr(nSplit), strAppended.data() + nUsed);
        strAppended.resize(nUsed);
        EXPECT_EQ(strAppended, strExpected) << nSplit;
    }
}

TEST(CodePage, Utf8BackToWindows1250)
{
    // Every byte with a character comes back from its UTF-8 form; the five
    // without one have no UTF-8 form to come from.
    for (int n = 0; n < 256; ++n) {
        const std::string strByte(1, static_cast<char>(n));
        std::string strUtf8 = CodePage::Cp1250ToUtf8(strByte);
        if (strUtf8 == "\xEF\xBF\xBD")
            continue;
        std::size_t nReplaced = 99;
        strUtf8.resize(CodePage::WriteUtf8AsCp1250(strUtf8, strUtf8.data(), &nReplaced));
        EXPECT_EQ(strUtf8, strByte) << "byte " << n;
        EXPECT_EQ(nReplaced, 0u);
    }

    struct Case
    {
        const char* pszName;
        std::string utf8;
        std::string cp1250;
        std::size_t nReplaced;
    };
    const Case cases[] = {
        { "Polish letters between runs of ASCII", "abcdefghij Zażółć gęślą jaźń ŻÓŁĆ abcdefghij",
            "abcdefghij Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xAF\xD3\xA3\xC6 abcdefghij", 0 },
        { "characters Windows-1250 lacks", "a\xE2\x86\x92" /* → */ "b\xF0\x9F\x98\x80" /* emoji */ "c\xC3\xB1" /* ñ */,
            "a?b?c?", 3 },
        { "each byte of a malformed sequence",
            "a\xC5" /* cut */ "b\xC0\xAF" /* overlong */ "c\xED\xA0\x80" /* surrogate */, "a?b??c???", 6 },
        { "a sequence cut by the end", "ab\xE2\x82", "ab??", 2 },
    };
    for (const Case& c : cases) {
        std::string strText = c.utf8;
        std::size_t nReplaced = 99;
        strText.resize(CodePage::WriteUtf8AsCp1250(strText, strText.data(), &nReplaced)); // in place
        EXPECT_EQ(strText, c.cp1250) << c.pszName;
        EXPECT_EQ(nReplaced, c.nReplaced) << c.pszName;
    }
}

TEST(CodePage, ScanTellsValidUtf8WithMultiByteSequences)
{
    struct Case
    {
        std::string text;
        bool bValid;
        bool bMultiByte;
    };
    const Case cases[] = {
        { "", true, false }, { "plain ASCII, long enough for the eight-byte steps", true, false },
        { "Łucja", true, true }, { "\xA3ucja Wi\xB9z", false, false }, // Windows-1250
        { "Łucja \xA3", false, true }, // a stray Windows-1250 byte after a good sequence
        { "\xEF\xBB\xBF", true, true }, // a byte order mark is a character too
    };
    for (const Case& c : cases) {
        const CodePage::Utf8Scan scan = CodePage::ScanUtf8(c.text);
        EXPECT_EQ(scan.bValid, c.bValid) << c.text;
        if (c.bValid) {
            EXPECT_EQ(scan.bMultiByte, c.bMultiByte) << c.text;
        }
    }
}

TEST(CodePage, LowerCaseOfEveryLetter)
{
    const std::string strUpper = "ABCXYZ ĄĆĘŁŃÓŚŹŻ ŠŤŽĽŞ ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ ×ß 09@[";
    const std::string strLower = "abcxyz ąćęłńóśźż šťžľş ŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ ×ß 09@[";
    std::string strBytes = strUpper;
    strBytes.resize(CodePage::WriteUtf8AsCp1250(strBytes, strBytes.data()));
    ASSERT_EQ(strBytes.find('?'), std::string::npos);
    for (char& c : strBytes)
        c = CodePage::Cp1250Lower(c);
    EXPECT_EQ(CodePage::Cp1250ToUtf8(strBytes), strLower);
}

TEST(CodePage, EveryByteAtEveryPlaceWithinTheRoom)
{
    // Texts of every length up to a few of the converter's pieces, each byte
    // of the code page at every place: the whole conversion is the bytes'
    // own, and nothing is written past the room of three bytes a byte, even
    // where a byte at the end takes all three.
    std::string strBytes;
    for (int n = 0; n < 256; ++n)
        strBytes += static_cast<char>(n) + std::string(static_cast<std::size_t>(n % 11), 'a');
    for (std::size_t nLength = 1; nLength <= 100; ++nLength)
        for (std::size_t nFrom = 0; nFrom + nLength <= strBytes.size(); nFrom += nLength <= 3 ? 1 : 37) {
            const std::string_view text = std::string_view(strBytes).substr(nFrom, nLength);
            std::string strExpected;
            for (const char c : text)
                strExpected += CodePage::Cp1250ToUtf8(std::string(1, c));
            std::string strRoom(3 * nLength + 8, '\x7F');
            const std::size_t nWritten = CodePage::WriteCp1250AsUtf8(text, strRoom.data());
            ASSERT_EQ(strRoom.substr(0, nWritten), strExpected) << nLength << " from " << nFrom;
            ASSERT_EQ(strRoom.substr(3 * nLength), std::string(8, '\x7F')) << nLength << " from " << nFrom;
        }
}
