#pragma once

#include <cstddef>
#include <string_view>

// The C library's formatted scan of one number as the "C" locale reads it,
// whatever the process's locale and whatever the C library (Windows' reads
// no hexadecimal, inf or nan), and without scanf's undefined behaviour on
// overflow. Each function skips
// leading white space, reads the longest number at the start of the text and
// returns how many characters it consumed: 0 when no number could be read
// (the value is then left untouched). Whatever follows the number is ignored.
namespace Scan
{
// The six ASCII white-space characters: space, tab, LF, VT, FF, CR.
constexpr bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "%d": optional sign, decimal digits. Saturates at INT_MIN/INT_MAX.
std::size_t Int(std::string_view text, int& nValue);

// "%i": like Int, but "0x" starts a hexadecimal and a leading 0 an octal number.
std::size_t IntAuto(std::string_view text, int& nValue);

// "%lf": optional sign, a decimal number with an optional exponent, a
// hexadecimal one after "0x", or inf/infinity/nan. The decimal separator is
// always the point. Out of range: +/-inf, or the nearest subnormal or a signed
// zero, as strtod rounds it.
std::size_t Double(std::string_view text, double& dValue);
}
