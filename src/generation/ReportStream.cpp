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

void CReportStream::HandOn(std::string_view bytes)
{
    if (!m_bGood || bytes.empty())
        return;
    if (m_encoding == Encoding::Utf8) {
        // A block at most, converted into room made once for the longest
        // result; a longer piece that goes on by itself is converted in parts.
        if (!m_pConverted)
            m_pConverted.reset(new char[3 * s_nBlockSize]);
        while (m_bGood && !bytes.empty()) {
            const std::string_view part = bytes.substr(0, s_nBlockSize);
            bytes.remove_prefix(part.size());
            const std::size_t nConverted = CodePage::WriteCp1250AsUtf8(part, m_pConverted.get());
            m_bGood = m_sink(std::string_view(m_pConverted.get(), nConverted));
        }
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
