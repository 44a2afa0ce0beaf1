#include "generation/DescriptionOdds.h"
#include "generation/ContactGenerator.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A at every level, B only at 10 with half a chance, C at 1 to 5, D at 10
// with no chance at all.
constexpr const char* kDescriptions = "@ poziom:1-10\nA\n@ poziom:10-10 szansa:50\nB\n@ poziom:1-5\nC\n"
                                      "@ poziom:10-10 szansa:0\nD\n";

class DescriptionOddsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir.WriteBase("Kowal\n", "{meskie}\nJan\n{zenskie}\nAnna\n", kDescriptions);
        ASSERT_TRUE(m_Generator.LoadBase(m_Dir.Directory()));
    }

    CTempDataDir m_Dir;
    CContactGenerator m_Generator;
};
} // namespace

// Curves that stay on one level, worked out by hand: the level's pool shares
// the draw evenly, and the chances weigh what it holds.
TEST_F(DescriptionOddsTest, OneLevelIsSharedByItsPool)
{
    const struct
    {
        const char* pszCase;
        CurveValues special;
        bool bUseChances;
        std::vector<double> expected; // A, B, C, D
    } cases[] = {
        { "level 10, chances on", { 10, 10, 0 }, true, { 2.0 / 3, 1.0 / 3, 0, 0 } },
        { "level 10, chances off", { 10, 10, 0 }, false, { 1.0 / 3, 1.0 / 3, 0, 1.0 / 3 } },
        { "level 3", { 3, 3, 0 }, true, { 0.5, 0, 0.5, 0 } },
        // Level 7 has only A; every draw of 6 to 9 that falls there gives A.
        { "level 7", { 7, 7, 0 }, true, { 1, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const std::vector<double> odds = CDescriptionOdds::FirstDraw(m_Generator.GetBase(), c.special, c.bUseChances);
        ASSERT_EQ(odds.size(), c.expected.size());
        for (std::size_t i = 0; i < odds.size(); ++i)
            EXPECT_NEAR(odds[i], c.expected[i], 1e-12) << i;
    }
}

// The odds are what the generator does: the contact of many one-contact
// generations falls on each description as often as its odds say.
TEST_F(DescriptionOddsTest, MatchTheGeneratorsFirstContact)
{
    const CurveValues special { 1, 10, 2 };
    const std::vector<double> odds = CDescriptionOdds::FirstDraw(m_Generator.GetBase(), special, true);
    m_Generator.SetParams(true, special, {});
    constexpr int kRuns = 8000;
    std::vector<int> hits(odds.size(), 0);
    // One stream of random numbers for all: the first numbers after nearby
    // seeds lie close together.
    m_Generator.Reseed(2024);
    for (int nRun = 0; nRun < kRuns; ++nRun) {
        ContactList list;
        ASSERT_TRUE(m_Generator.Generate(1, list));
        ASSERT_EQ(list.contacts.size(), 1u);
        ++hits[static_cast<std::size_t>(list.contacts[0].nDescription)];
    }
    for (std::size_t i = 0; i < odds.size(); ++i) {
        // Four standard deviations of a binomial count.
        const double dExpected = odds[i] * kRuns;
        const double dSpread = 4 * std::sqrt(kRuns * odds[i] * (1 - odds[i])) + 1;
        EXPECT_NEAR(hits[i], dExpected, dSpread) << "description " << i;
    }
    EXPECT_EQ(hits[3], 0); // D, whose chance is 0
}

TEST(DescriptionOdds, NothingToDrawGivesZeros)
{
    CTempDataDir dir;
    dir.WriteBase("", "", "@ poziom:1-10 szansa:0\nA\n@ poziom:1-2\nB\n");
    CContactGenerator generator;
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    // The curve never leaves 10, where only A fits, and A never comes.
    EXPECT_EQ(CDescriptionOdds::FirstDraw(generator.GetBase(), { 10, 10, 0 }, true), std::vector<double>({ 0, 0 }));
    EXPECT_EQ(CDescriptionOdds::FirstDraw(CContactBase(), {}, true), std::vector<double>());
}
