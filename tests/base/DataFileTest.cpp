/*
 * Tests CDataFile's byte-level reading: how ForEachContentLine splits bytes into numbered, trimmed
 * lines that are not comments, how FindLineEnd and Content scan for line ends, Ctrl-Z and NUL at
 * every offset, and that ReadAll leaves its buffer larger than the file. ContentLines collects the
 * callback's output into owned pairs so cases can compare whole results.
 */
#include "base/DataFile.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Copies each line into a std::string so the pair owns its text after the callback returns.
std::vector<std::pair<int, std::string>> ContentLines(std::string_view bytes)
{
    std::vector<std::pair<int, std::string>> lines;
    CDataFile::ForEachContentLine(bytes, [&](std::string_view line, int n) { lines.emplace_back(n, line); });
    return lines;
}

using Lines = std::vector<std::pair<int, std::string>>;
} // namespace

TEST(DataFile, LineRules)
{
    struct Case
    {
        const char* pszName;
        std::string bytes;
        Lines expected;
    };
    const std::vector<Case> cases = {
        { "LF and CR LF give the same value", "Nowak\nWojcik\r\n", { { 1, "Nowak" }, { 2, "Wojcik" } } },
        { "last line needs no line end", "a\nb", { { 1, "a" }, { 2, "b" } } },
        { "trailing and leading blanks trimmed", " \t Nowak \v\f\r\n", { { 1, "Nowak" } } },
        { "inner spaces stay", "Van der Berg\n", { { 1, "Van der Berg" } } },
        { "blank lines of spaces and tabs skipped", "a\n \t \n\nb\n", { { 1, "a" }, { 4, "b" } } },
        { "comments, also indented", "# x\n   # y\na # not a comment\n", { { 3, "a # not a comment" } } },
        { "no-break space 0xA0 is not white space", "\xA0Nowak\xA0\n", { { 1, "\xA0Nowak\xA0" } } },
        { "Ctrl-Z ends the file", "a\nb\x1A\nc\n", { { 1, "a" }, { 2, "b" } } },
        { "only Ctrl-Z", "\x1A\x1A", {} },
        { "NUL ends a line's text", std::string("ab\0cd\n\0e\nf", 10), { { 1, "ab" }, { 3, "f" } } },
        { "lone CR inside a line stays", "a\rb\n", { { 1, "a\rb" } } },
        { "empty file", "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentLines(c.bytes), c.expected) << c.pszName;
}

TEST(DataFile, ScansFindEachByteWhereverItLies)
{
    // The scans take sixteen bytes at a time: every position of a 40-byte
    // text, inside a block, on its edges and in the tail behind the last.
    constexpr std::size_t nSize = 40;
    // Moving one special byte across all 40 offsets covers the first and second sixteen-byte
    // blocks, their edges and the 8-byte tail.
    for (std::size_t nAt = 0; nAt < nSize; ++nAt) {
        SCOPED_TRACE("at " + std::to_string(nAt));
        std::string text(nSize, 'a');
        text[nAt] = '\n';
        EXPECT_EQ(CDataFile::FindLineEnd(text, 0), nAt);
        // Searching from just after the only line end finds none and returns the text's size.
        EXPECT_EQ(CDataFile::FindLineEnd(text, nAt + 1), nSize);

        text[nAt] = '\x1A';
        // Content cuts the text at the first Ctrl-Z, so its size equals the Ctrl-Z's offset.
        const CDataFile::Content cut(text);
        EXPECT_EQ(cut.text.size(), nAt);
        EXPECT_FALSE(cut.bNul);
        // A NUL before the Ctrl-Z must set bNul and one behind it must not; when nAt is 0 or 1
        // some offsets equal nAt and are skipped.
        for (const std::size_t nNulAt : { std::size_t { 0 }, nAt / 2, nAt + 1, nSize - 1 }) {
            if (nNulAt == nAt)
                continue;
            std::string withNul = text;
            withNul[nNulAt] = '\0';
            EXPECT_EQ(CDataFile::Content(withNul).bNul, nNulAt < nAt) << "NUL at " << nNulAt;
            // A NUL never shortens the text; only the Ctrl-Z does.
            EXPECT_EQ(CDataFile::Content(withNul).text.size(), nAt);
        }
        text[nAt] = '\0';
        // With no Ctrl-Z, the whole 40 bytes stay even though a NUL is present.
        EXPECT_EQ(CDataFile::Content(text).text.size(), nSize);
        EXPECT_TRUE(CDataFile::Content(text).bNul);
    }
}

TEST(DataFile, VeryLongLineAndBinaryBytes)
{
    std::string bytes(10 * 1024 * 1024, 'x');
    bytes += "\n";
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    const auto lines = ContentLines(bytes);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines.front().second.size(), 10u * 1024 * 1024);
}

// ReadAll must hand back a view that starts at the buffer and stops before its end, leaving at
// least one spare byte.
TEST(DataFile, ReadAllKeepsASpareByteBehindTheFile)
{
    struct Case
    {
        const char* pszName;
        std::string strPath;
        std::string strStart;
    };
    CTempDataDir dir;
    dir.Write("empty", "");
    dir.Write("small", "Nowak\n");
    const Case cases[] = {
        { "an empty file", dir.Directory() + "empty", "" },
        { "a small file", dir.Directory() + "small", "Nowak\n" },
        // Files under /proc state a size of 0 and are read to their end all the same.
        { "a file without a stated size", "/proc/self/status", "Name:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CPageMemory buffer;
        std::string_view bytes;
        std::string strReason;
        // On failure the reason ReadAll gives is printed with the assertion.
        ASSERT_TRUE(CDataFile::ReadAll(c.strPath, buffer, bytes, strReason)) << strReason;
        EXPECT_TRUE(bytes.starts_with(c.strStart));
        EXPECT_EQ(bytes.data(), buffer.Data());
        // Strictly greater: the buffer holds the file plus at least one byte, even for an empty
        // file.
        EXPECT_GT(buffer.Size(), bytes.size());
    }
}
