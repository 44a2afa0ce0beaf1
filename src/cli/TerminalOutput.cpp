#include "cli/TerminalOutput.h"

namespace
{
constexpr bool Passes(unsigned char c)
{
    return (c >= 0x20 && c != 0x7F) || c == '\n' || c == '\r' || c == '\t';
}
}

CTerminalOutput::int_type CTerminalOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize CTerminalOutput::xsputn(const char* pData, std::streamsize nSize)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::streamsize nRun = 0;
    for (std::streamsize i = 0; i < nSize; ++i) {
        const auto c = static_cast<unsigned char>(pData[i]);
        if (Passes(c))
            continue;
        m_terminal.write(pData + nRun, i - nRun);
        const char escaped[] = { '\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF] };
        m_terminal.write(escaped, sizeof escaped);
        nRun = i + 1;
    }
    m_terminal.write(pData + nRun, nSize - nRun);
    // Either all nSize bytes count as taken or none, depending on the wrapped stream's state after
    // the writes.
    return m_terminal ? nSize : 0;
}

int CTerminalOutput::sync()
{
    return m_terminal.flush() ? 0 : -1;
}
