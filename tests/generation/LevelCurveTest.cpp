/*
 * Checks a curve that Set builds from a start, an end and a nonlinearity. GetValue and GetLevel
 * map a position from 0 to 1 onto that curve, and GetDistribution counts how many of 1000 draws
 * land on each of levels 1 to 10. A last test pins how FormatSharePercent writes such a count,
 * which is in tenths of a percent. The curve tests call Set before any other method on a fresh
 * LevelCurve, or reuse one by calling Set again.
 */
#include "generation/LevelCurve.h"
#include "generation/SharePercent.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
// Builds a fresh curve and returns its counts for levels 1 to 10. GetDistribution is given eleven
// slots and slot 0 is dropped, so result[0] holds level 1.
std::array<int, 10> Distribution(double dStart, double dEnd, double dNonlinearity)
{
    LevelCurve curve;
    curve.Set(dStart, dEnd, dNonlinearity);
    int nCounts[11] = {};
    curve.GetDistribution(nCounts);
    std::array<int, 10> result {};
    for (int i = 0; i < 10; ++i)
        result[static_cast<std::size_t>(i)] = nCounts[i + 1];
    return result;
}
} // namespace

TEST(LevelCurve, Distributions)
{
    struct Case
    {
        double dStart, dEnd, dNonlinearity;
        std::array<int, 10> expected;
    };
    // Every row sums to 1000. With nonlinearity 0 the two end levels get about half the others (56
    // and 55 against 111): from 1 to 10 after rounding, level 1 covers only [1, 1.5), which is 0.5
    // of 9, and 1000 * 0.5 / 9 is about 55.6. A positive nonlinearity piles counts toward the low
    // levels and a negative one nearly mirrors it. Equal ends put all 1000 on one level, and 0 and
    // 12 are clamped to levels 1 and 10.
    const Case cases[] = {
        { 1, 10, 2, { 152, 211, 148, 114, 92, 79, 67, 60, 53, 24 } },
        { 1, 10, 0, { 56, 111, 111, 111, 111, 112, 111, 111, 111, 55 } },
        { 1, 10, -2, { 25, 53, 60, 67, 79, 92, 114, 148, 211, 151 } },
        { 3, 7, 1, { 0, 0, 195, 303, 232, 188, 82, 0, 0, 0 } },
        { 1, 10, 5, { 444, 205, 99, 66, 49, 40, 33, 28, 25, 11 } },
        { 5, 5, 0, { 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0 } },
        { 5, 5, 3, { 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0 } },
        { 0, 0, 1, { 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 12, 12, 0, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1000 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Distribution(c.dStart, c.dEnd, c.dNonlinearity), c.expected)
            << c.dStart << "," << c.dEnd << "," << c.dNonlinearity;
}

TEST(LevelCurve, ValuesAndRounding)
{
    LevelCurve straight;
    straight.Set(1, 10, 0);
    // With nonlinearity 0 the value is linear: 1 + (10 - 1) * 0.5 = 5.5, exactly representable,
    // and GetLevel rounds that half up to 6.
    EXPECT_EQ(straight.GetValue(0.5), 5.5);
    EXPECT_EQ(straight.GetLevel(0.5), 6); // halves go up

    LevelCurve falling;
    falling.Set(10, 1, 2);
    EXPECT_DOUBLE_EQ(falling.GetValue(0.0), 10.0);
    EXPECT_NEAR(falling.GetValue(1.0), 1.0, 1e-12);
    EXPECT_GT(falling.GetValue(0.3), falling.GetValue(0.6));

    // Levels are clamped to 1..10 whatever the ends. -100 and 100 give 1 and 10, and 1.49 and 9.5
    // round to 1 and, half going up, to 10.
    LevelCurve far;
    far.Set(-100, 100, 0);
    EXPECT_EQ(far.GetLevel(0.0), 1);
    EXPECT_EQ(far.GetLevel(1.0), 10);
    far.Set(1.49, 9.5, 0);
    EXPECT_EQ(far.GetLevel(0.0), 1);
    EXPECT_EQ(far.GetLevel(1.0), 10);
}

TEST(LevelCurve, ExtremeParametersGiveALevelWithoutFailing)
{
    const double kInf = std::numeric_limits<double>::infinity();
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Each of the ten values is tried for all three parameters, 1000 curves in all. Every one must
    // still give a level from 1 to 10 at each probe and a distribution summing to 1000.
    const double values[] = { kNaN, kInf, -kInf, 1e308, -1e308, 1e-300, -1e-300, 0.0, 700.0, 1e6 };
    for (double dStart : values)
        for (double dEnd : values)
            for (double dNonlinearity : values) {
                LevelCurve curve;
                curve.Set(dStart, dEnd, dNonlinearity);
                for (double x : { 0.0, 0.5, 1.0 }) {
                    const int nLevel = curve.GetLevel(x);
                    EXPECT_GE(nLevel, 1);
                    EXPECT_LE(nLevel, 10);
                }
                int nCounts[11] = {};
                curve.GetDistribution(nCounts);
                int nSum = 0;
                for (int i = 1; i <= 10; ++i)
                    nSum += nCounts[i];
                EXPECT_EQ(nSum, 1000);
            }
}

TEST(SharePercent, AsTheChartWritesIt)
{
    // The count is in tenths of a percent, so 152 is 15.2. A zero tenth is left off, so 60 is "6"
    // and 1000 is "100".
    EXPECT_EQ(FormatSharePercent(152), "15.2");
    EXPECT_EQ(FormatSharePercent(60), "6");
    EXPECT_EQ(FormatSharePercent(5), "0.5");
    EXPECT_EQ(FormatSharePercent(0), "0");
    EXPECT_EQ(FormatSharePercent(1000), "100");
    EXPECT_EQ(FormatSharePercent(111), "11.1");
}
