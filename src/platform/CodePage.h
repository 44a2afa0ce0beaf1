#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The data files' Windows-1250 bytes as UTF-8. It never fails: a byte that
// has no character in Windows-1250 becomes U+FFFD.
namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes);
// Cp1250ToUtf8 written to pOut, which has room for 3 * bytes.size(); returns
// the number of bytes written. For text converted block by block: each
// Windows-1250 byte is one character, so blocks may end anywhere.
std::size_t WriteCp1250AsUtf8(std::string_view bytes, char* pOut);
// Every byte's character as UTF-16, the same table: each is one unit, so
// text converted this way has as many units as it had bytes.
const char16_t* Cp1250Utf16Table();

// The length of the well-formed UTF-8 sequence at text[i] (i < size) and
// its code point, or 0 for a malformed one: overlong forms, surrogates and
// code points above 10FFFF included.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& nCode);

// What a UTF-8 text holds, read in one pass.
struct Utf8Scan
{
    bool bValid = true; // every byte belongs to a well-formed UTF-8 sequence
    bool bMultiByte = false; // at least one well-formed sequence of two or more bytes
};
Utf8Scan ScanUtf8(std::string_view bytes);

// UTF-8 as Windows-1250, written to pOut, which may be utf8.data() itself
// (the result is never longer); returns the number of bytes written. A
// character that Windows-1250 lacks, and each byte of a malformed sequence,
// becomes "?"; nReplaced (when given) counts them.
std::size_t WriteUtf8AsCp1250(std::string_view utf8, char* pOut, std::size_t* pnReplaced = nullptr);

// A Windows-1250 letter in lower case: A-Z and the code page's capitals with
// diacritics (Ą Ć Ę Ł Ń Ó Ś Ź Ż and the rest); any other byte as it is.
char Cp1250Lower(char c);

// The one Windows-1250 byte of a code point, or 0 when the code page has none.
char Cp1250Byte(std::uint32_t nCode);
}
