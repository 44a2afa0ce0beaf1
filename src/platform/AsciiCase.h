#pragma once

#include <string>
#include <string_view>

// Lower-cases A-Z only, whatever the process locale: Windows-1250 letters
// (bytes of 0x80 and above) are left as they are.
inline char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = ToLowerAscii(c);
    return lower;
}
