#pragma once

#include <string>
#include <string_view>

// The data files' Windows-1250 bytes as UTF-8. It never fails: a byte that
// has no character in Windows-1250 becomes U+FFFD.
namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes);
// Cp1250ToUtf8 appended to out, for text converted block by block (each
// Windows-1250 byte is one character, so blocks may end anywhere).
void AppendCp1250AsUtf8(std::string_view bytes, std::string& out);
// The same written to pOut, which has room for 3 * bytes.size(); returns the
// number of bytes written.
std::size_t WriteCp1250AsUtf8(std::string_view bytes, char* pOut);
}
