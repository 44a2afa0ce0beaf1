#include "generation/ReportStream.h"

#include "platform/CodePage.h"

#include <charconv>
#include <utility>

CReportStream::CReportStream(Sink sink, Encoding encoding)
    : m_sink(std::move(sink))
    , m_encoding(encoding)
    , m_pBlock(std::make_unique_for_overwrite<char[]>(s_nBlockSize))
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

void CReportStream::HandOn(std::string_view bytes)
{
    if (!m_bGood || bytes.empty())
        return;
    if (m_encoding == Encoding::Utf8) {
        m_strConverted.clear();
        CodePage::AppendCp1250AsUtf8(bytes, m_strConverted);
        m_bGood = m_sink(m_strConverted);
    } else {
        m_bGood = m_sink(bytes);
    }
}

bool CReportStream::Finish()
{
    HandOn(std::string_view(m_pBlock.get(), m_nUsed));
    m_nUsed = 0;
    return m_bGood;
}
