#pragma once

#include <string_view>

// The tags of a description's header line ("@ poziom:3-6 plec:k szansa:50"),
// read as the C library's scanf reads them: tag names and values in any letter
// case, the first occurrence of each tag counts, and whatever cannot be read
// keeps its default. Values are as written: no range is applied here.
struct HeaderTags
{
    int nLevelFrom = 1;
    int nLevelTo = 10;
    char cSex = 'n';
    int nChance = 100;

    // Positions of the tags in the line, or npos when absent (for diagnostics).
    std::size_t nLevelTagAt = std::string_view::npos;
    std::size_t nSexTagAt = std::string_view::npos;
    std::size_t nChanceTagAt = std::string_view::npos;

    static HeaderTags Read(std::string_view headerLine);
};
