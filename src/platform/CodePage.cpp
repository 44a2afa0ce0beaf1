#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace
{
std::string Convert(std::string_view input, const char* pszTo, const char* pszFrom, std::string_view replacement)
{
    iconv_t cd = iconv_open(pszTo, pszFrom);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + pszFrom + " to " + pszTo);

    std::string out;
    out.reserve(input.size() * 2);
    char* pIn = const_cast<char*>(input.data());
    std::size_t nInLeft = input.size();
    char buffer[4096];
    while (nInLeft > 0) {
        char* pOut = buffer;
        std::size_t nOutLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &pIn, &nInLeft, &pOut, &nOutLeft);
        out.append(buffer, static_cast<std::size_t>(pOut - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An unconvertible or truncated sequence: replace one byte, go on.
            out.append(replacement);
            ++pIn;
            --nInLeft;
            if (errno == EILSEQ || errno == EINVAL) {
                // Skip UTF-8 continuation bytes of the same bad character.
                while (nInLeft > 0 && (static_cast<unsigned char>(*pIn) & 0xC0) == 0x80 && std::string_view(pszFrom) == "UTF-8") {
                    ++pIn;
                    --nInLeft;
                }
            }
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes)
{
    return Convert(bytes, "UTF-8", "WINDOWS-1250", "\xEF\xBF\xBD");
}

std::string Utf8ToCp1250(std::string_view text)
{
    return Convert(text, "WINDOWS-1250", "UTF-8", "?");
}
}
