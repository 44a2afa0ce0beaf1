#include "generation/ReportStream.h"

#include "platform/CodePage.h"

#include <charconv>
#include <utility>

CReportStream::CReportStream(Sink sink, Encoding encoding)
    : m_sink(std::move(sink))
    , m_encoding(encoding)
    , m_strBlock(m_strOwnBlock)
{
    // A little room over the block size, so that the append that fills a
    // block rarely has to move it.
    m_strBlock.reserve(s_nBlockSize + s_nBlockSize / 4);
}

CReportStream::CReportStream(std::string& strOut)
    : m_strBlock(strOut)
{ }

void CReportStream::AppendNumber(long long n)
{
    char szDigits[24];
    const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, n);
    Append(std::string_view(szDigits, static_cast<std::size_t>(result.ptr - szDigits)));
}

void CReportStream::HandOn()
{
    if (m_bGood) {
        if (m_encoding == Encoding::Utf8) {
            m_strConverted.clear();
            CodePage::AppendCp1250AsUtf8(m_strBlock, m_strConverted);
            m_bGood = m_sink(m_strConverted);
        } else {
            m_bGood = m_sink(m_strBlock);
        }
    }
    m_strBlock.clear();
}

bool CReportStream::Finish()
{
    if (m_sink && !m_strBlock.empty())
        HandOn();
    return m_bGood;
}
