#pragma once

#include <string>
#include <string_view>

// Lower-cases A-Z only, whatever the process locale: Windows-1250 letters
// (bytes of 0x80 and above) are left as they are.
inline std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
