#include "generation/DrawSource.h"
#include "base/ContactBase.h"
#include "generation/LevelCurve.h"
#include "generation/LevelTable.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

TEST(DrawSource, CountsByLevelRangeAsEachDescriptionWouldBeCounted)
{
    // A 1-3, B 3-6 with chance 0, C 5-10, D and E reversed (fit no level),
    // F 8-8 with chance -5.
    CTempDataDir dir;
    dir.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
        "@ poziom:1-3\nA\n@ poziom:3-6 szansa:0\nB\n@ poziom:5-10\nC\n@ poziom:15-12\nD\n@ poziom:0--3\nE\n"
        "@ poziom:8-8 szansa:-5\nF\n");
    CContactBase base;
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    CDrawSource source;
    EXPECT_FALSE(source.IsBuilt());
    source.Build(base);
    ASSERT_TRUE(source.IsBuilt());

    struct EligibleCase
    {
        int nSpanFrom, nSpanTo, nEligible;
    };
    const EligibleCase eligibleCases[] = {
        { 1, 10, 4 }, // A B C F
        { 4, 6, 2 }, // B C
        { 10, 1, 1 }, // reversed span: C, which reaches 10
        { 9, 10, 1 }, // C
    };
    for (const EligibleCase& c : eligibleCases)
        EXPECT_EQ(source.CountEligible(c.nSpanFrom, c.nSpanTo), c.nEligible) << c.nSpanFrom << ".." << c.nSpanTo;

    struct DrawableCase
    {
        double dStart, dEnd, dNonlinearity;
        bool bUseChances;
        int nDrawable;
    };
    const DrawableCase drawableCases[] = {
        { 5, 5, 0, true, 1 }, // only level 5: C (B has chance 0)
        { 5, 5, 0, false, 2 }, // B C
        { 1, 10, 0, true, 2 }, // A C
        { 1, 10, 0, false, 4 }, // A B C F
        { 10, 1, 0, false, 0 }, // a reversed span draws nothing
    };
    for (const DrawableCase& c : drawableCases) {
        LevelCurve curve;
        curve.Set(c.dStart, c.dEnd, c.dNonlinearity);
        CLevelTable levels;
        levels.Update(curve);
        EXPECT_EQ(source.CountDrawable(levels.Level(0), levels.Level(32767), levels, c.bUseChances), c.nDrawable)
            << c.dStart << ".." << c.dEnd << (c.bUseChances ? " with chances" : "");
    }

    source.Clear();
    EXPECT_FALSE(source.IsBuilt());
    EXPECT_EQ(source.CountEligible(1, 10), 0);
    EXPECT_EQ(source.FullPool(5).Size(), 0);
}
