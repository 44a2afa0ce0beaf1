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

enum class CurveResult
{
    Read,
    NotThreeNumbers,
    NotFinite // nan, an infinity, or a number too large for a double
};

// "START,END,NONLINEARITY": exactly three finite numbers, read as the window's
// fields read them (decimal point, exponent, hexadecimal).
CurveResult ParseCurve(std::string_view text, CurveValues& curve);

// --encoding, in any letter case: "utf-8"/"utf8" or "cp1250"/"windows-1250".
// True for Windows-1250.
std::optional<bool> ParseCp1250(std::string_view text);

// --sex: "m" or "k", in any letter case.
std::optional<char> ParseSex(std::string_view text);

// --levels: "A-B" or "A", levels 1..10 with A <= B.
std::optional<std::pair<int, int>> ParseLevels(std::string_view text);

// --reroll: contact numbers, "3,7": each a whole number from 1.
std::optional<std::vector<int>> ParseNumbers(std::string_view text);

// Text from outside (an argument, a path, a system message) as an error line
// shows it: control characters escaped (\n, \t, \r, \xNN), so one error
// stays one line and nothing reaches the terminal as a control sequence.
std::string Printable(std::string_view text);

// The data directory as the loader wants it: ending with a separator.
std::string DataDirectory(std::string strDirectory);
}
