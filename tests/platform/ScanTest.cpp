#include "platform/Scan.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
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
        double d = -99.0;
        EXPECT_EQ(Scan::Double(c.pszText, d), c.nUsed) << c.pszText;
        EXPECT_EQ(d, c.dValue) << c.pszText;
    }
    for (const char* pszBad : { "", "abc", "-", ".", " ", "+.", "x1" }) {
        double d = 7.0;
        EXPECT_EQ(Scan::Double(pszBad, d), 0u) << pszBad;
        EXPECT_EQ(d, 7.0) << pszBad;
    }
    double d = 0.0;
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
}
