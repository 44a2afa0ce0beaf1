#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Report text on its way out. Formatters append Windows-1250 bytes; the stream
// gathers them into blocks of 64 KB, converted to UTF-8 as they come when
// asked, and hands each block to a sink when the next piece does not fit, so
// that a report of any length is never held whole.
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

    static constexpr std::size_t s_nBlockSize = std::size_t { 64 } * 1024;

    CReportStream(Sink sink, Encoding encoding);
    CReportStream(const CReportStream&) = delete;
    CReportStream& operator=(const CReportStream&) = delete;

    void Append(std::string_view text)
    {
        if (m_encoding == Encoding::Utf8) {
            AppendAsUtf8(text);
            return;
        }
        if (text.size() > s_nBlockSize - m_nUsed) {
            AppendPastBlock(text);
            return;
        }
        text.copy(m_pBlock.get() + m_nUsed, text.size());
        m_nUsed += text.size();
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }

    // Whether the blocks are UTF-8: a formatter that writes in place (Reserve)
    // writes UTF-8 then.
    bool IsUtf8() const { return m_encoding == Encoding::Utf8; }

    // Room for up to nBytes written in place, in the stream's encoding, then
    // Commit with the end of what was written: a formatter that knows an
    // entry's longest length writes it without a call per piece. Null when
    // nBytes is more than a block.
    char* Reserve(std::size_t nBytes)
    {
        if (nBytes > s_nBlockSize - m_nUsed) {
            if (nBytes > s_nBlockSize)
                return nullptr;
            HandOn(std::string_view(m_pBlock.get(), m_nUsed));
            m_nUsed = 0;
        }
        return m_pBlock.get() + m_nUsed;
    }
    void Commit(const char* pEnd) { m_nUsed = static_cast<std::size_t>(pEnd - m_pBlock.get()); }
    // A whole number in decimal.
    void AppendNumber(long long n);

    // False once the sink has refused a block: formatters may stop early, as
    // nothing more reaches it.
    bool IsGood() const { return m_bGood; }

    // Hands on the last block. True when the sink took every block.
    bool Finish();

private:
    void AppendPastBlock(std::string_view text);
    void AppendAsUtf8(std::string_view text);
    void HandOn(std::string_view bytes);

    Sink m_sink;
    Encoding m_encoding;
    std::unique_ptr<char[]> m_pBlock;
    std::size_t m_nUsed = 0;
    bool m_bGood = true;
};
