#include "platform/CodePage.h"

#include <algorithm>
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

// Every byte's UTF-8 sequence, ready to store: up to three bytes and their
// number in the fourth, so that a byte converts with one look-up and one
// four-byte store whatever it is, and Polish text, with a letter outside
// ASCII every few words, goes at nearly the speed of plain ASCII.
struct Utf8Bytes
{
    char cBytes[3];
    std::uint8_t nLength;
};
constexpr std::array<Utf8Bytes, 256> kUtf8Of = [] {
    std::array<Utf8Bytes, 256> table {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::uint32_t nCode = i < 0x80 ? static_cast<std::uint32_t>(i)
            : kHighBytes[i - 0x80] != 0      ? kHighBytes[i - 0x80]
                                             : 0xFFFDu;
        Utf8Bytes& entry = table[i];
        if (nCode < 0x80) {
            entry = { { static_cast<char>(nCode), 0, 0 }, 1 };
        } else if (nCode < 0x800) {
            entry = { { static_cast<char>(0xC0 | (nCode >> 6)), static_cast<char>(0x80 | (nCode & 0x3F)), 0 }, 2 };
        } else {
            entry = { { static_cast<char>(0xE0 | (nCode >> 12)), static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (nCode & 0x3F)) },
                3 };
        }
    }
    return table;
}();
static_assert(sizeof(Utf8Bytes) == 4);

// The table's code points with their bytes, sorted by code point, for the
// way back from Unicode.
struct CodeByte
{
    std::uint16_t nCode;
    unsigned char cByte;
};
constexpr std::array<CodeByte, 123> kByCode = [] {
    std::array<CodeByte, 123> table {};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kHighBytes.size(); ++i)
        if (kHighBytes[i] != 0)
            table[n++] = { kHighBytes[i], static_cast<unsigned char>(0x80 + i) };
    for (std::size_t i = 1; i < n; ++i) // insertion sort: a constant expression
        for (std::size_t j = i; j > 0 && table[j - 1].nCode > table[j].nCode; --j) {
            const CodeByte t = table[j];
            table[j] = table[j - 1];
            table[j - 1] = t;
        }
    return table;
}();

bool EightAscii(std::string_view text, std::size_t i)
{
    std::uint64_t nEight;
    std::memcpy(&nEight, text.data() + i, 8);
    return (nEight & 0x8080808080808080u) == 0;
}

} // namespace

namespace CodePage
{
std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& nCode)
{
    const unsigned char c0 = static_cast<unsigned char>(text[i]);
    std::size_t nLength = 0;
    std::uint32_t nMin = 0;
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        nLength = 2;
        nCode = c0 & 0x1Fu;
        nMin = 0x80;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        nLength = 3;
        nCode = c0 & 0x0Fu;
        nMin = 0x800;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        nLength = 4;
        nCode = c0 & 0x07u;
        nMin = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - i < nLength)
        return 0;
    for (std::size_t k = 1; k < nLength; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0u) != 0x80u)
            return 0;
        nCode = (nCode << 6) | (c & 0x3Fu);
    }
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
        return 0;
    return nLength;
}

const char16_t* Cp1250Utf16Table()
{
    static constexpr std::array<char16_t, 256> s_table = [] {
        std::array<char16_t, 256> table {};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = i < 0x80             ? static_cast<char16_t>(i)
                : kHighBytes[i - 0x80] != 0 ? static_cast<char16_t>(kHighBytes[i - 0x80])
                                            : u'\uFFFD';
        return table;
    }();
    return s_table.data();
}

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
    const char* pIn = bytes.data();
    const std::size_t nBytes = bytes.size();
    std::size_t nOut = 0;
    std::size_t i = 0;
    const auto putOne = [&](std::size_t nAt) {
        const Utf8Bytes& entry = kUtf8Of[static_cast<unsigned char>(pIn[nAt])];
        std::memcpy(pOut + nOut, &entry, 4);
        nOut += entry.nLength;
    };
    // Before byte i at most 3 * i bytes are written, so a four-byte store for
    // it stays in the room (3 * nBytes) while i + 2 <= nBytes: every byte but
    // the text's last. Pieces of 32 bytes that are all ASCII go on as they
    // are; any other goes byte by byte without a branch. Polish text has a
    // letter outside ASCII in nearly every such piece, plain ASCII in none, so
    // the one branch is nearly always foreseen either way (a branch for every
    // eight bytes was a coin toss for Polish text, and cost more than it saved).
    constexpr std::size_t nPiece = 32;
    while (i + nPiece < nBytes) {
        std::uint64_t nWords[nPiece / 8];
        std::memcpy(nWords, pIn + i, nPiece);
        if (((nWords[0] | nWords[1] | nWords[2] | nWords[3]) & 0x8080808080808080u) == 0) {
            std::memcpy(pOut + nOut, nWords, nPiece);
            nOut += nPiece;
        } else {
            for (std::size_t k = 0; k < nPiece; ++k)
                putOne(i + k);
        }
        i += nPiece;
    }
    for (; i + 1 < nBytes; ++i)
        putOne(i);
    if (i < nBytes) {
        const Utf8Bytes& entry = kUtf8Of[static_cast<unsigned char>(pIn[i])];
        std::memcpy(pOut + nOut, entry.cBytes, entry.nLength);
        nOut += entry.nLength;
    }
    return nOut;
}

Utf8Scan ScanUtf8(std::string_view bytes)
{
    Utf8Scan scan;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (i + 8 <= bytes.size() && EightAscii(bytes, i)) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t nCode = 0;
        const std::size_t nLength = DecodeUtf8(bytes, i, nCode);
        if (nLength == 0) {
            scan.bValid = false;
            return scan;
        }
        scan.bMultiByte = true;
        i += nLength;
    }
    return scan;
}

std::size_t WriteUtf8AsCp1250(std::string_view utf8, char* pOut, std::size_t* pnReplaced)
{
    std::size_t nOut = 0;
    std::size_t nReplaced = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (i + 8 <= utf8.size() && EightAscii(utf8, i)) {
            std::memmove(pOut + nOut, utf8.data() + i, 8);
            nOut += 8;
            i += 8;
            continue;
        }
        const char c = utf8[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            pOut[nOut++] = c;
            ++i;
            continue;
        }
        std::uint32_t nCode = 0;
        const std::size_t nLength = DecodeUtf8(utf8, i, nCode);
        const char cByte = nLength == 0 ? '\0' : Cp1250Byte(nCode);
        if (cByte == '\0')
            ++nReplaced;
        pOut[nOut++] = cByte == '\0' ? '?' : cByte;
        i += nLength == 0 ? 1 : nLength;
    }
    if (pnReplaced != nullptr)
        *pnReplaced = nReplaced;
    return nOut;
}

char Cp1250Byte(std::uint32_t nCode)
{
    if (nCode < 0x80)
        return static_cast<char>(nCode);
    const CodeByte* pEnd = kByCode.data() + kByCode.size();
    const CodeByte* pFound = std::lower_bound(
        kByCode.data(), pEnd, nCode, [](const CodeByte& entry, std::uint32_t n) { return entry.nCode < n; });
    return pFound != pEnd && pFound->nCode == nCode ? static_cast<char>(pFound->cByte) : '\0';
}

char Cp1250Lower(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A: // Š
    case 0x8C: // Ś
    case 0x8D: // Ť
    case 0x8E: // Ž
    case 0x8F: // Ź
    case 0xA3: // Ł
    case 0xAA: // Ş
    case 0xAF: // Ż
        return static_cast<char>(b + 0x10);
    case 0xA5: // Ą
        return static_cast<char>(0xB9);
    case 0xBC: // Ľ
        return static_cast<char>(0xBE);
    default: break;
    }
    // À..Þ but ×: the small letters lie 0x20 higher.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return static_cast<char>(b + 0x20);
    return c;
}
}
