#pragma once

#include <string>
#include <string_view>

// The data files' Windows-1250 bytes as UTF-8. It never fails: a byte that
// has no character in Windows-1250 becomes U+FFFD.
namespace CodePage
{
std::string Cp1250ToUtf8(std::string_view bytes);
}
