#pragma once

#include <string>
#include <string_view>

// Conversions between the data files' Windows-1250 bytes and UTF-8. They
// never fail: bytes that have no character in the other code page become
// U+FFFD (towards UTF-8) or '?' (towards Windows-1250), one for each
// character.
namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes);
std::string Utf8ToCp1250(std::string_view text);
}
