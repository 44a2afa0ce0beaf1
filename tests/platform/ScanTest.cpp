/*
 * Tests for Scan::Double, Scan::Int and Scan::IntAuto, which each return how many characters they
 * consumed, with 0 when no number starts the text. A value is stored only on success, so a
 * variable preset before a failed scan keeps its value. Integers out of range saturate at INT_MIN
 * or INT_MAX, yet every digit is still consumed. The last test checks that the process's
 * LC_NUMERIC setting does not change the decimal point.
 */
#include "platform/Scan.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

TEST(Scan, DoubleTakesTheNumberAtTheStart)
{
    struct Case
    {
        const char* pszText;
        std::size_t nUsed;
        double dValue;
    };
    const Case cases[] = {
        { "2.5", 3, 2.5 },
        { "2.5x", 3, 2.5 },
        { "1,5", 1, 1.0 },
        { "  -0.25", 7, -0.25 },
        { "+3", 2, 3.0 },
        { "1e2", 3, 100.0 },
        { ".5", 2, 0.5 },
        { "5.", 2, 5.0 },
        { "1e", 1, 1.0 },
        { "0x10", 4, 16.0 },
        { "1e999", 5, HUGE_VAL },
        { "-inf", 4, -HUGE_VAL },
    };
    for (const Case& c : cases) {
        // Preset to -99, which no case expects, so a scan that stores nothing fails the value
        // check.
        double d = -99.0;
        EXPECT_EQ(Scan::Double(c.pszText, d), c.nUsed) << c.pszText;
        EXPECT_EQ(d, c.dValue) << c.pszText;
    }
    // Each of these has no digit where a number must begin: "+." has a sign and a point but no
    // digit, so the count is 0 and d stays 7.0.
    for (const char* pszBad : { "", "abc", "-", ".", " ", "+.", "x1" }) {
        double d = 7.0;
        EXPECT_EQ(Scan::Double(pszBad, d), 0u) << pszBad;
        EXPECT_EQ(d, 7.0) << pszBad;
    }
    double d = 0.0;
    // NaN never compares equal to itself, so it is checked with isnan rather than placed in the
    // table.
    EXPECT_EQ(Scan::Double("nan", d), 3u);
    EXPECT_TRUE(std::isnan(d));
}

TEST(Scan, IntSaturatesAndIgnoresTheRest)
{
    int n = 0;
    EXPECT_EQ(Scan::Int(" 42abc", n), 3u);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(Scan::Int("2.5", n), 1u);
    EXPECT_EQ(n, 2);
    // All 23 digits are consumed even though the value overflows and is clamped; the negative form
    // counts 24 with its sign.
    EXPECT_EQ(Scan::Int("99999999999999999999999", n), 23u);
    EXPECT_EQ(n, INT_MAX);
    EXPECT_EQ(Scan::Int("-99999999999999999999999", n), 24u);
    EXPECT_EQ(n, INT_MIN);
    n = 5;
    EXPECT_EQ(Scan::Int("-", n), 0u);
    EXPECT_EQ(Scan::Int("", n), 0u);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(Scan::Int("010", n), 3u);
    EXPECT_EQ(n, 10); // %d is always decimal
    // 2147483648 is INT_MAX + 1, so all 10 digits are read, the value clamps, and the scan stops
    // at '-'.
    EXPECT_EQ(Scan::Int("2147483648-3", n), 10u);
    EXPECT_EQ(n, INT_MAX);
    // Nine digits cannot overflow an int, so the value is taken exactly.
    EXPECT_EQ(Scan::Int("123456789-3", n), 9u);
    EXPECT_EQ(n, 123456789);
}

TEST(Scan, DoubleMagnitudeAtTheExtremes)
{
    const std::string zeros(400, '0');
    const double dSubnormal = std::numeric_limits<double>::denorm_min();
    struct Case
    {
        std::string strText;
        double dValue;
    };
    const Case cases[] = {
        { "0." + zeros + "1", 0.0 }, // 1e-401: below the smallest subnormal
        { "1" + zeros + "e-5", HUGE_VAL }, // 1e395
        { "1" + zeros + "e-390", 1e10 }, { "0." + zeros + "1e405", 1e4 }, { "-1e-400", -0.0 },
        { "4.9406564584124654e-324", dSubnormal },
        { "2.4703282292062328e-324", dSubnormal }, // just above half of it: rounds up, not to 0
        { "0x1p-1074", dSubnormal }, { "0x1p1024", HUGE_VAL }, { "-0x1.8p1", -3.0 },
        { "1.7976931348623157e308", std::numeric_limits<double>::max() },
        { "1.7976931348623159e308", HUGE_VAL }, // rounds past the largest double
    };
    for (const Case& c : cases) {
        double d = -99.0;
        EXPECT_EQ(Scan::Double(c.strText, d), c.strText.size()) << c.strText;
        EXPECT_EQ(d, c.dValue) << c.strText;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared separately, as for
        // "-1e-400".
        EXPECT_EQ(std::signbit(d), std::signbit(c.dValue)) << c.strText;
    }
}

TEST(Scan, DoubleReadsWhatStrtodReads)
{
    struct Case
    {
        const char* pszText;
        std::size_t nUsed;
    };
    // Each count ends at the longest valid prefix: "INFINITe" reads only "INF", "nan(" reads "nan"
    // because the bracket never closes, and "0x" and "1e+" read just the leading digit.
    const Case cases[] = {
        { "infinity", 8 },
        { "INFINITe", 3 },
        { "nan(123)", 8 },
        { "nan(", 3 },
        { "0x", 1 },
        { "0xg", 1 },
        { "1e+", 1 },
        { "\t\v\f\r\n 7", 7 },
        { "1.5e3,2", 5 },
    };
    for (const Case& c : cases) {
        double d = 0.0;
        EXPECT_EQ(Scan::Double(c.pszText, d), c.nUsed) << c.pszText;
    }
    // Not C white space: a no-break space (Windows-1250 A0) starts no number.
    double d = 4.0;
    // Two literals keep the \xA0 escape from swallowing the "1" as a further hex digit.
    EXPECT_EQ(Scan::Double("\xA0"
                           "1",
                  d),
        0u);
    EXPECT_EQ(d, 4.0);
}

TEST(Scan, IntAutoReadsOctalAndHexAndSaturates)
{
    const std::string zeros(400, '0');
    struct Case
    {
        std::string strText;
        std::size_t nUsed;
        int nValue;
    };
    // In "09" the 9 is not an octal digit, so only the "0" is read; "-0x80000001" is below INT_MIN
    // and clamps to it.
    const Case cases[] = {
        { "010", 3, 8 },
        { "09", 1, 0 },
        { " +0x1F", 6, 31 },
        { "0X1fz", 4, 31 },
        { "0xg", 1, 0 },
        { "-0x80000000", 11, INT_MIN },
        { "0x7fffffffffffffffffff", 22, INT_MAX },
        { "-0x80000001", 11, INT_MIN },
        { zeros + "7", 401, 7 },
        { "1" + zeros, 401, INT_MAX },
        // Plain decimals around the longest that cannot overflow.
        { "40-", 2, 40 },
        { "999999999x", 9, 999999999 },
        { "2147483647", 10, INT_MAX },
        { "2147483648", 10, INT_MAX },
        { "9999999999", 10, INT_MAX },
    };
    for (const Case& c : cases) {
        int n = -99;
        EXPECT_EQ(Scan::IntAuto(c.strText, n), c.nUsed) << c.strText;
        EXPECT_EQ(n, c.nValue) << c.strText;
    }
}

TEST(Scan, TheProcessLocaleDoesNotChangeTheDecimalPoint)
{
    // Only where a locale with a decimal comma is installed.
    const std::string strOld = std::setlocale(LC_NUMERIC, nullptr);
    const char* pszComma = nullptr;
    // The last is Windows' name for it.
    for (const char* pszName :
        { "pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "Polish_Poland.1250" })
        if (std::setlocale(LC_NUMERIC, pszName) != nullptr) {
            // The found name goes into the failure messages below.
            pszComma = pszName;
            break;
        }
    if (pszComma == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    double d = 0.0;
    const std::size_t nUsed = Scan::Double("2.5", d);
    // The previous locale is restored right after the scan, before any check, so later tests run
    // under it whatever the result.
    std::setlocale(LC_NUMERIC, strOld.c_str());
    EXPECT_EQ(nUsed, 3u) << pszComma;
    EXPECT_EQ(d, 2.5) << pszComma;
}
