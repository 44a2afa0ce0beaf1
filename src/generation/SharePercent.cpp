#include "generation/SharePercent.h"

#include <charconv>

std::string FormatSharePercent(int nSamples)
{
    // Three significant digits in fixed point with trailing zeros and a bare
    // point removed; for whole counts up to 1000 that is one decimal place.
    const double dPercent = nSamples * 0.1;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, dPercent, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}
