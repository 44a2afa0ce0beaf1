#pragma once

#include "generation/LevelCurve.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Strict parsing of command-line values: the whole text must be the value.
namespace CliArguments
{
enum class IntResult
{
    Read,
    NotAnInteger,
    TooLarge, // above INT_MAX
    TooSmall // below INT_MIN
};

// Decimal digits with an optional sign.
IntResult ParseInt(std::string_view text, int& nValue);
std::optional<std::uint32_t> ParseSeed(std::string_view text);

// "START,END,NONLINEARITY": exactly three numbers, read as strtod reads
// them (decimal point, exponent, hexadecimal, inf, nan).
std::optional<CurveValues> ParseCurve(std::string_view text);

// --encoding, in any letter case: "utf-8"/"utf8" or "cp1250"/"windows-1250".
// True for Windows-1250.
std::optional<bool> ParseCp1250(std::string_view text);

// --sex: "m" or "k", in any letter case.
std::optional<char> ParseSex(std::string_view text);

// --levels: "A-B" or "A", levels 1..10 with A <= B.
std::optional<std::pair<int, int>> ParseLevels(std::string_view text);

// --reroll: contact numbers, "3,7": each a whole number from 1.
std::optional<std::vector<int>> ParseNumbers(std::string_view text);

// The data directory as the loader wants it: ending with a separator.
std::string DataDirectory(std::string strDirectory);
}
