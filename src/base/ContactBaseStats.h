#pragma once

// What a load brought in: descriptions per special-ability level and the six totals.
struct ContactBaseStats
{
    int nLevelCount[11] = {}; // entries 1..10; entry 0 is unused
    int nSurnames = 0;
    int nMaleNames = 0;
    int nFemaleNames = 0;
    int nDescriptions = 0;
    int nMaleDescriptions = 0;
    int nFemaleDescriptions = 0;
};

#include <string>

// The six-line statistics text (Windows-1250, CR LF between lines, none after the last).
std::string FormatStatsText(const ContactBaseStats& stats);
