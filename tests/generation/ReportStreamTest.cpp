#include "generation/ReportStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What a stream hands on: its blocks and their concatenation.
struct Received
{
    std::vector<std::size_t> nBlockSizes;
    std::string strBytes;
};

CReportStream::Sink Into(Received& received)
{
    return [&received](std::string_view block) {
        received.nBlockSizes.push_back(block.size());
        received.strBytes.append(block);
        return true;
    };
}
} // namespace

TEST(ReportStream, BlocksHoldWholePiecesAndLongPiecesGoAlone)
{
    const std::size_t nBlock = CReportStream::s_nBlockSize;
    Received received;
    CReportStream out(Into(received), CReportStream::Encoding::Cp1250);
    const std::string strPiece(1000, 'a');
    std::string expected;
    for (int i = 0; i < 200; ++i) { // 200,000 bytes: three full blocks of 65 pieces, then the rest
        out.Append(strPiece);
        expected += strPiece;
    }
    const std::string strLong(nBlock + 1, 'b');
    out.Append(strLong);
    out.AppendNumber(-1234567890123);
    out.Append('!');
    expected += strLong + "-1234567890123!";
    EXPECT_TRUE(out.Finish());
    EXPECT_EQ(received.strBytes, expected);
    const std::vector<std::size_t> nExpectedSizes = { 65000, 65000, 65000, 5000, nBlock + 1, 15 };
    EXPECT_EQ(received.nBlockSizes, nExpectedSizes);
}

TEST(ReportStream, ConvertsEachBlockToUtf8)
{
    // ą ł ś in Windows-1250, across a block's end: each byte is a character
    // of its own, so a block may end anywhere.
    Received received;
    CReportStream out(Into(received), CReportStream::Encoding::Utf8);
    std::string expected;
    for (std::size_t i = 0; i < CReportStream::s_nBlockSize; ++i) {
        out.Append("\xB9\xB3\x9C"
                   "a");
        expected += "\xC4\x85\xC5\x82\xC5\x9B"
                    "a";
    }
    // A piece longer than a block goes alone and is converted all the same.
    out.Append(std::string(2 * CReportStream::s_nBlockSize + 7, '\xB3'));
    for (std::size_t i = 0; i < 2 * CReportStream::s_nBlockSize + 7; ++i)
        expected += "\xC5\x82";
    EXPECT_TRUE(out.Finish());
    EXPECT_GE(received.nBlockSizes.size(), 4u);
    EXPECT_EQ(received.strBytes, expected);
}

TEST(ReportStream, ARefusedBlockStopsTheStream)
{
    int nCalls = 0;
    CReportStream out(
        [&nCalls](std::string_view) {
            ++nCalls;
            return false;
        },
        CReportStream::Encoding::Cp1250);
    const std::string strPiece(CReportStream::s_nBlockSize, 'a');
    out.Append(strPiece); // a full block, not yet handed on
    EXPECT_TRUE(out.IsGood());
    out.Append('b');
    EXPECT_FALSE(out.IsGood());
    out.Append(strPiece);
    out.Append("tail");
    EXPECT_FALSE(out.Finish());
    EXPECT_EQ(nCalls, 1);
}

TEST(ReportStream, AnEmptyReportHandsOnNothing)
{
    Received received;
    CReportStream out(Into(received), CReportStream::Encoding::Utf8);
    EXPECT_TRUE(out.Finish());
    EXPECT_TRUE(received.nBlockSizes.empty());
}
