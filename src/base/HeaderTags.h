#pragma once

#include <cstddef>
#include <string_view>

// The tags of a description's header line ("@ poziom:3-6 plec:k szansa:50"),
// read as the C library's scanf reads them: tag names and values in any letter
// case, the first occurrence of each tag counts, and whatever cannot be read
// keeps its default. Values are as written: no range is applied here.
struct HeaderTags
{
    static constexpr std::string_view s_szLevelTag = "poziom:";
    static constexpr std::string_view s_szSexTag = "plec:";
    static constexpr std::string_view s_szChanceTag = "szansa:";

    int nLevelFrom = 1;
    int nLevelTo = 10;
    char cSex = 'n';
    int nChance = 100;

    // What the reading met, for diagnostics. Positions are offsets into the
    // header line, npos when absent.
    std::size_t nLevelTagAt = std::string_view::npos;
    std::size_t nSexTagAt = std::string_view::npos;
    std::size_t nChanceTagAt = std::string_view::npos;
    bool bLevelFromRead = false; // a number follows "poziom:"
    bool bLevelDash = false; // a dash follows that number directly
    bool bLevelToRead = false; // a number follows the dash
    bool bSpaceBeforeDash = false; // blanks, then a dash, follow the first number
    bool bSexRead = false; // a character follows "plec:"
    bool bChanceRead = false; // a number follows "szansa:"
    std::size_t nChanceDigitsAt = std::string_view::npos; // the chance's digits, after blanks and sign
    std::size_t nChanceDigits = 0;

    static HeaderTags Read(std::string_view headerLine);

    struct LevelRange
    {
        int nFrom;
        int nTo;
    };

    // The levels the description fits, as the loader stores them. A range in
    // order is brought into 1..10, each bound on its own, so that the index
    // never meets a level it does not have. A reversed range (lower above
    // upper) is kept as written: it fits no level, wherever its bounds lie.
    LevelRange EffectiveLevels() const;
    bool IsLevelRangeReversed() const { return nLevelFrom > nLevelTo; }

    // The chance is written with a leading 0 and read as an octal number.
    bool IsOctalChance() const { return nChanceDigits > 1; }
};
