#pragma once

#include <string>
#include <string_view>

// Conversions between the data files' Windows-1250 bytes and UTF-8, through
// the C library's iconv. Bytes that have no character in the other code page
// become U+FFFD (towards UTF-8) or '?' (towards Windows-1250).
namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes);
// Cp1250ToUtf8 appended to out, for text converted block by block (each
// Windows-1250 byte is one character, so blocks may end anywhere).
void AppendCp1250AsUtf8(std::string_view bytes, std::string& out);
std::string Utf8ToCp1250(std::string_view text);
}
