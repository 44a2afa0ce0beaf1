#pragma once

#include <functional>
#include <string>
#include <string_view>

// Report text on its way out. Formatters append Windows-1250 bytes; the stream
// gathers them into blocks of about 64 KB and hands each block to a sink as it
// fills, converted to UTF-8 when asked, so that a report of any length is
// never held whole. A stream can also append everything to one string.
class CReportStream final
{
public:
    // Takes the next block; false stops the report (a write error, say).
    using Sink = std::function<bool(std::string_view block)>;

    enum class Encoding
    {
        Cp1250, // the bytes as they are
        Utf8,
    };

    static constexpr std::size_t s_nBlockSize = 64 * 1024;

    CReportStream(Sink sink, Encoding encoding);
    // Appends everything to strOut as it comes, in Windows-1250.
    explicit CReportStream(std::string& strOut);
    CReportStream(const CReportStream&) = delete;
    CReportStream& operator=(const CReportStream&) = delete;

    void Append(std::string_view text)
    {
        m_strBlock.append(text);
        if (m_strBlock.size() >= s_nBlockSize && m_sink)
            HandOn();
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    // A whole number in decimal.
    void AppendNumber(long long n);

    // False once the sink has refused a block: formatters may stop early, as
    // nothing more reaches it.
    bool IsGood() const { return m_bGood; }

    // Hands on the last block. True when the sink took every block.
    bool Finish();

private:
    void HandOn();

    Sink m_sink;
    Encoding m_encoding = Encoding::Cp1250;
    std::string m_strOwnBlock;
    std::string& m_strBlock; // m_strOwnBlock, or the string appended to
    std::string m_strConverted;
    bool m_bGood = true;
};
