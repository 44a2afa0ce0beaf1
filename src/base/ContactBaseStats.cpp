/*
 * Formats the six totals of a loaded base as the statistics text, one line each; the per-level
 * counts are not included.
 */
#include "base/ContactBaseStats.h"

#include <cstdio>

std::string FormatStatsText(const ContactBaseStats& stats)
{
    // "Opisów: ..." in Windows-1250 (ó is 0xF3).
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer,
        "Opis\xF3w: %d\r\nOpis\xF3w M: %d\r\nOpis\xF3w K: %d\r\n"
        "Imion M: %d\r\nImion K: %d\r\nNazwisk: %d",
        stats.nDescriptions, stats.nMaleDescriptions, stats.nFemaleDescriptions, stats.nMaleNames, stats.nFemaleNames,
        stats.nSurnames);
    // n is the formatted length: six ints add at most 66 characters to the fixed text, so it stays
    // below the 256-byte buffer and nothing is cut off.
    return std::string(buffer, static_cast<std::size_t>(n));
}
