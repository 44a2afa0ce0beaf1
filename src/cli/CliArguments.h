#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Strict parsing of command-line values: the whole text must be the value.
namespace CliArguments
{
struct CurveArgument
{
    double dStart = 1.0;
    double dEnd = 10.0;
    double dNonlinearity = 2.0;
};

std::optional<int> ParseInt(std::string_view text);
std::optional<std::uint32_t> ParseSeed(std::string_view text);

// "START,END,NONLIN": exactly three numbers with decimal points.
std::optional<CurveArgument> ParseCurve(std::string_view text);

// The data directory as the loader wants it: ending with a separator.
std::string DataDirectory(std::string strDirectory);
}
