#include "generation/ReportStream.h"

#include "platform/CodePage.h"

#include <charconv>
#include <utility>

CReportStream::CReportStream(Sink sink, Encoding encoding)
    : m_sink(std::move(sink))
    , m_encoding(encoding)
    , m_pBlock(new char[s_nBlockSize]) // uninitialised, as make_unique_for_overwrite, which older libraries lack
{ }

void CReportStream::AppendNumber(long long n)
{
    char szDigits[24];
    const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, n);
    Append(std::string_view(szDigits, static_cast<std::size_t>(result.ptr - szDigits)));
}

void CReportStream::AppendPastBlock(std::string_view text)
{
    HandOn(std::string_view(m_pBlock.get(), m_nUsed));
    m_nUsed = 0;
    // A piece longer than a block goes on by itself rather than through one.
    if (text.size() >= s_nBlockSize) {
        HandOn(text);
        return;
    }
    Append(text);
}

void CReportStream::AppendAsUtf8(std::string_view text)
{
    // A byte becomes up to three: the room is reckoned for that. A piece
    // longer than a block goes in parts of a third of a block.
    constexpr std::size_t nPart = s_nBlockSize / 3;
    if (3 * text.size() > s_nBlockSize - m_nUsed) {
        HandOn(std::string_view(m_pBlock.get(), m_nUsed));
        m_nUsed = 0;
    }
    while (text.size() > nPart) {
        m_nUsed += CodePage::WriteCp1250AsUtf8(text.substr(0, nPart), m_pBlock.get() + m_nUsed);
        HandOn(std::string_view(m_pBlock.get(), m_nUsed));
        m_nUsed = 0;
        text.remove_prefix(nPart);
    }
    m_nUsed += CodePage::WriteCp1250AsUtf8(text, m_pBlock.get() + m_nUsed);
}

void CReportStream::HandOn(std::string_view bytes)
{
    if (m_bGood && !bytes.empty())
        m_bGood = m_sink(bytes);
}

bool CReportStream::Finish()
{
    HandOn(std::string_view(m_pBlock.get(), m_nUsed));
    m_nUsed = 0;
    return m_bGood;
}
