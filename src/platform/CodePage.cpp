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
} // namespace

namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes)
{
    thread_local CConverter s_converter("UTF-8", "WINDOWS-1250");
    return s_converter.Convert(bytes, "\xEF\xBF\xBD");
}
}
