#include "base/HeaderTags.h"

#include <gtest/gtest.h>

#include <climits>

TEST(HeaderTags, ReadsAsTheCScanDoes)
{
    struct Case
    {
        const char* pszHeader;
        int nFrom;
        int nTo;
        char cSex;
        int nChance;
    };
    const Case cases[] = {
        { "@", 1, 10, 'n', 100 }, { "@ poziom:3-6 plec:K szansa:50", 3, 6, 'k', 50 },
        { "@SZANSA:20 PLEC:M POZIOM:2-4", 2, 4, 'm', 20 },
        { "@ poziom: 3- 6", 3, 6, 'n', 100 }, // blanks after ':' and '-' are skipped
        { "@ poziom:3 -6", 3, 10, 'n', 100 }, // a blank before the dash loses the upper level
        { "@ poziom:7", 7, 10, 'n', 100 }, // one number keeps the upper level
        { "@ poziom:x-5", 1, 10, 'n', 100 }, // no number: both defaults
        { "@ poziom:+2--3", 2, -3, 'n', 100 }, // signs are read; no range applied here
        { "@ poziom :3-6", 1, 10, 'n', 100 }, // a space before the colon: not found
        { "@ poziom:3-6 poziom:1-2", 3, 6, 'n', 100 }, // the first occurrence counts
        { "@ plec: m", 1, 10, ' ', 100 }, // the blank is the sex code
        { "@ plec:", 1, 10, 'n', 100 }, // tag at the end keeps n
        { "@ plec:x", 1, 10, 'x', 100 }, { "@ szansa:010", 1, 10, 'n', 8 }, // octal after a leading 0
        { "@ szansa:0x20", 1, 10, 'n', 32 }, // hex after 0x
        { "@ szansa:0X1f", 1, 10, 'n', 31 }, { "@ szansa:09", 1, 10, 'n', 0 }, // octal stops at 9
        { "@ szansa:0xg", 1, 10, 'n', 0 }, // "0x" without digits reads the zero
        { "@ szansa: -5", 1, 10, 'n', -5 }, { "@ szansa:abc", 1, 10, 'n', 100 },
        { "@ szansa:99999999999999999999", 1, 10, 'n', INT_MAX }, // saturates, never overflows
        { "@ zzzpoziom:4-5zzz", 4, 5, 'n', 100 }, // found anywhere in the line
    };
    for (const Case& c : cases) {
        const HeaderTags tags = HeaderTags::Read(c.pszHeader);
        EXPECT_EQ(tags.nLevelFrom, c.nFrom) << c.pszHeader;
        EXPECT_EQ(tags.nLevelTo, c.nTo) << c.pszHeader;
        EXPECT_EQ(tags.cSex, c.cSex) << c.pszHeader;
        EXPECT_EQ(tags.nChance, c.nChance) << c.pszHeader;
    }
}

TEST(HeaderTags, LowerCasingIsAsciiOnly)
{
    // 0xA3 is Ł in Windows-1250: it must not be touched, whatever the locale.
    const HeaderTags tags = HeaderTags::Read("@ plec:\xA3");
    EXPECT_EQ(tags.cSex, '\xA3');
}

TEST(HeaderTags, OnlyARangeInOrderIsBroughtIntoOneToTen)
{
    struct Case
    {
        const char* pszHeader;
        int nFrom;
        int nTo;
    };
    const Case cases[] = {
        { "@", 1, 10 },
        { "@ poziom:3-6", 3, 6 },
        { "@ poziom:0-12", 1, 10 },
        { "@ poziom:12-12", 10, 10 },
        { "@ poziom:-4-0", 1, 1 },
        { "@ poziom:7-3", 7, 3 }, // reversed in 1..10: fits no level
        { "@ poziom:15-12", 15, 12 }, // not 10-10
        { "@ poziom:0--3", 0, -3 }, // not 1-1
        { "@ poziom:11", 11, 10 }, // the upper level stays 10
        { "@ poziom:99999999999-1", INT_MAX, 1 },
    };
    for (const Case& c : cases) {
        const HeaderTags::LevelRange levels = HeaderTags::Read(c.pszHeader).EffectiveLevels();
        EXPECT_EQ(levels.nFrom, c.nFrom) << c.pszHeader;
        EXPECT_EQ(levels.nTo, c.nTo) << c.pszHeader;
    }
}
