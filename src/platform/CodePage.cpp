#include "platform/CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace
{
// Windows-1250 bytes 80..FF as Unicode code points; 0 where the code page
// has no character (81, 83, 88, 90, 98). A table of our own rather than the
// C library's iconv: it cannot fail to open (iconv's code-page modules may be
// missing), needs no locale and converts a byte with one look-up.
constexpr std::array<std::uint16_t, 128> kHighBytes { {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
} };

// A code point of the table (80..FFFF) as two or three UTF-8 bytes at pOut;
// returns the number written.
std::size_t PutUtf8(char* pOut, std::uint32_t nCode)
{
    if (nCode < 0x800) {
        pOut[0] = static_cast<char>(0xC0 | (nCode >> 6));
        pOut[1] = static_cast<char>(0x80 | (nCode & 0x3F));
        return 2;
    }
    pOut[0] = static_cast<char>(0xE0 | (nCode >> 12));
    pOut[1] = static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
    pOut[2] = static_cast<char>(0x80 | (nCode & 0x3F));
    return 3;
}
} // namespace

namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes)
{
    // Written straight into room for the longest result (3 bytes a
    // character), then cut to what was written.
    std::string out(3 * bytes.size(), '\0');
    out.resize(WriteCp1250AsUtf8(bytes, out.data()));
    return out;
}

std::size_t WriteCp1250AsUtf8(std::string_view bytes, char* pOut)
{
    std::size_t nOut = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII, which most text is, go on eight bytes at a time.
        if (i + 8 <= bytes.size()) {
            std::uint64_t nEight;
            std::memcpy(&nEight, bytes.data() + i, 8);
            if ((nEight & 0x8080808080808080u) == 0) {
                std::memcpy(pOut + nOut, &nEight, 8);
                nOut += 8;
                i += 8;
                continue;
            }
        }
        const char c = bytes[i++];
        const unsigned char cByte = static_cast<unsigned char>(c);
        if (cByte < 0x80)
            pOut[nOut++] = c;
        else if (const std::uint16_t nCode = kHighBytes[cByte - 0x80u]; nCode != 0)
            nOut += PutUtf8(pOut + nOut, nCode);
        else
            nOut += PutUtf8(pOut + nOut, 0xFFFD);
    }
    return nOut;
}
}
