#include "platform/Scan.h"

#include <climits>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
// The "C" locale as an object of its own: the conversions below never see
// the process's locale, which the window sets from the environment (a Polish
// one writes 2,5). glibc hands out a static object for "C", so this cannot
// fail there; elsewhere a failure leaves every scan reading nothing.
locale_t CLocale()
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", locale_t {});
    return s_locale;
}

// The C functions want a terminated string. A number, "nan(...)" included,
// is made of these characters only, so copying up to the first other one
// keeps the copy short on a long line without changing what is read.
bool CanBePartOfNumber(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+'
        || c == '-' || c == '_' || c == '(' || c == ')';
}

std::string NumberPrefix(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && Scan::IsSpace(text[i]))
        ++i;
    while (i < text.size() && CanBePartOfNumber(text[i]))
        ++i;
    return std::string(text.substr(0, i));
}

// The common case read directly: a number that starts with 1-9 right away
// and has at most nine digits. strtol reads it the same in base 10 and in
// base 0, and it cannot saturate. 0 for anything else.
std::size_t ScanPlainDecimal(std::string_view text, int& nValue)
{
    if (text.empty() || text[0] < '1' || text[0] > '9')
        return 0;
    int nRead = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (i == 9)
            return 0;
        nRead = nRead * 10 + (text[i] - '0');
    }
    nValue = nRead;
    return i;
}

std::size_t ScanInteger(std::string_view text, int& nValue, int nBase)
{
    if (const std::size_t nUsed = ScanPlainDecimal(text, nValue))
        return nUsed;
    const locale_t locale = CLocale();
    if (locale == locale_t {})
        return 0;
    const std::string prefix = NumberPrefix(text);
    char* pEnd = nullptr;
    // strtol saturates at the bounds of long; the int bounds come after.
#if defined(__EMSCRIPTEN__)
    // musl has no strtol_l; its strtol reads numbers as the "C" locale does whatever the locale.
    const long nRead = std::strtol(prefix.c_str(), &pEnd, nBase);
#else
    const long nRead = strtol_l(prefix.c_str(), &pEnd, nBase, locale);
#endif
    std::size_t nUsed = static_cast<std::size_t>(pEnd - prefix.c_str());
    // "0x" without a hex digit is the number 0 followed by an x; musl's
    // strtol takes the x too.
    if (nUsed > 0 && (prefix[nUsed - 1] == 'x' || prefix[nUsed - 1] == 'X'))
        --nUsed;
    if (nUsed == 0)
        return 0;
    nValue = nRead > INT_MAX ? INT_MAX : nRead < INT_MIN ? INT_MIN : static_cast<int>(nRead);
    return nUsed;
}
} // namespace

namespace Scan
{
std::size_t Int(std::string_view text, int& nValue)
{
    return ScanInteger(text, nValue, 10);
}

std::size_t IntAuto(std::string_view text, int& nValue)
{
    return ScanInteger(text, nValue, 0);
}

std::size_t Double(std::string_view text, double& dValue)
{
    const locale_t locale = CLocale();
    if (locale == locale_t {})
        return 0;
    const std::string prefix = NumberPrefix(text);
    char* pEnd = nullptr;
    const double dRead = strtod_l(prefix.c_str(), &pEnd, locale);
    const std::size_t nUsed = static_cast<std::size_t>(pEnd - prefix.c_str());
    if (nUsed == 0)
        return 0;
    dValue = dRead;
    return nUsed;
}
} // namespace Scan
