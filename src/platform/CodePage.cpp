#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace
{
// An iconv descriptor opened once per thread and direction, and reused: opening
// one costs far more than converting a short text.
class CConverter final
{
public:
    CConverter(const char* pszTo, const char* pszFrom)
        : m_cd(iconv_open(pszTo, pszFrom))
        , m_bFromUtf8(std::string_view(pszFrom) == "UTF-8")
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + pszFrom + " to " + pszTo);
    }
    ~CConverter() { iconv_close(m_cd); }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    std::string Convert(std::string_view input, std::string_view replacement)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        std::string out;
        out.reserve(input.size() * 2);
        char* pIn = const_cast<char*>(input.data());
        std::size_t nInLeft = input.size();
        char buffer[4096];
        while (nInLeft > 0) {
            char* pOut = buffer;
            std::size_t nOutLeft = sizeof buffer;
            const std::size_t r = iconv(m_cd, &pIn, &nInLeft, &pOut, &nOutLeft);
            out.append(buffer, static_cast<std::size_t>(pOut - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // An unconvertible or truncated sequence: replace one character, go on.
                out.append(replacement);
                ++pIn;
                --nInLeft;
                // Skip the UTF-8 continuation bytes of the same bad character.
                while (m_bFromUtf8 && nInLeft > 0 && (static_cast<unsigned char>(*pIn) & 0xC0) == 0x80) {
                    ++pIn;
                    --nInLeft;
                }
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
    bool m_bFromUtf8;
};
// The UTF-8 form of each of the 256 Windows-1250 bytes, asked of iconv once:
// the code page maps byte by byte, so a table gives exactly what converting
// a whole text would, many times faster.
class CCp1250Table final
{
public:
    CCp1250Table()
    {
        CConverter converter("UTF-8", "WINDOWS-1250");
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            const std::string utf8 = converter.Convert(std::string_view(&c, 1), "\xEF\xBF\xBD");
            m_nLength[i] = static_cast<unsigned char>(utf8.copy(m_szUtf8[i], sizeof m_szUtf8[i]));
        }
    }

    void Append(std::string_view bytes, std::string& out) const
    {
        // Written straight into room for the longest result (3 bytes a
        // character), then cut to what was written.
        std::size_t nOut = out.size();
        out.resize(nOut + 3 * bytes.size());
        char* pOut = out.data();
        for (const char c : bytes) {
            const unsigned char nByte = static_cast<unsigned char>(c);
            if (nByte < 0x80) {
                pOut[nOut++] = c;
                continue;
            }
            for (unsigned char i = 0; i < m_nLength[nByte]; ++i)
                pOut[nOut++] = m_szUtf8[nByte][i];
        }
        out.resize(nOut);
    }

private:
    char m_szUtf8[256][4] = {};
    unsigned char m_nLength[256] = {};
};
} // namespace

namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    AppendCp1250AsUtf8(bytes, out);
    return out;
}

void AppendCp1250AsUtf8(std::string_view bytes, std::string& out)
{
    static const CCp1250Table s_table;
    s_table.Append(bytes, out);
}

std::string Utf8ToCp1250(std::string_view text)
{
    thread_local CConverter s_converter("WINDOWS-1250", "UTF-8");
    return s_converter.Convert(text, "?");
}
}
