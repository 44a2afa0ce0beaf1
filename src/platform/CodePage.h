#pragma once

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
}
