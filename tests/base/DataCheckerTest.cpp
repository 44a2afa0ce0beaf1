/*
 * Tests CDataChecker::Check against fixture folders and temporary bases, comparing each finding's
 * file, line and kind, and the wording of chosen messages, with fixed expectations. Found turns
 * the findings into Expected records with paths cut to the bare file name, so a whole list
 * compares in one EXPECT_EQ. Two tests load the same data through CContactBase and hold the
 * checker to the loader's statistics: empty tables and empty levels must match, and a reversed
 * level range must leave every level without the description. A missing file must show up as a
 * single read failure that names it.
 */
#include "base/DataChecker.h"
#include "base/ContactBase.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace
{
using K = DataFindingKind;

// One finding reduced to the three things the tables state: the file name, the line and the kind.
struct Expected
{
    const char* pszFile;
    int nLine;
    DataFindingKind kind;
    // The defaulted comparison compares pszFile as a pointer, not as text, which is why Found
    // hands out string literals.
    bool operator==(const Expected&) const = default;
};

// Lets gtest print a mismatching Expected readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Expected& e)
{
    // The kind is printed as its integer value, since the enum has no stream operator here.
    return os << e.pszFile << ":" << e.nLine << " kind " << static_cast<int>(e.kind);
}

// Returns the findings in the checker's order, so a test also fails when the same findings come in
// another order.
std::vector<Expected> Found(const DataCheckResult& result, const std::string& strDir)
{
    std::vector<Expected> found;
    for (const DataFinding& finding : result.findings) {
        // Cuts the folder prefix off the path; strDir must be exactly the prefix the checker was
        // given, including its trailing slash.
        const std::string strName = finding.strPath.substr(strDir.size());
        // strName dies at the end of each pass, so a pointer into it cannot be stored; any name
        // other than the first two is mapped to "Opis.frd".
        const char* pszFile = strName == "Nazw.frd" ? "Nazw.frd" : strName == "Imiona.frd" ? "Imiona.frd" : "Opis.frd";
        found.push_back({ pszFile, finding.nLine, finding.kind });
    }
    return found;
}
} // namespace

// Each fixture holds one group of problems; the comments in the table say
// what the line holds.
TEST(DataChecker, FindsEachProblemAtItsLine)
{
    const struct
    {
        const char* pszFixture;
        std::vector<Expected> expected;
    } cases[] = {
        { "check/clean", {} },
        { "check/records",
            {
                { "Opis.frd", 0, K::LevelWithoutDescription }, // levels 7..10
                { "Opis.frd", 1, K::TextBeforeHeader }, { "Opis.frd", 2, K::HeaderWithoutText }, // followed by a header
                { "Opis.frd", 7, K::ExtraTextLine }, // after text and female text
                { "Opis.frd", 8, K::ExtraTextLine }, { "Opis.frd", 10, K::DuplicateDescription },
                { "Opis.frd", 11, K::HeaderWithoutText }, // at the end; its bad tag is not reported
            } },
        { "check/tags",
            {
                { "Opis.frd", 1, K::MisspeltTag }, // poziom :
                { "Opis.frd", 3, K::MisspeltTag }, // plec :
                { "Opis.frd", 5, K::MisspeltTag }, // szansa :
                { "Opis.frd", 7, K::MisspeltTag }, // pozom:
                { "Opis.frd", 7, K::MisspeltTag }, // plc:
                { "Opis.frd", 7, K::MisspeltTag }, // szansa=
                { "Opis.frd", 9, K::MisspeltTag }, // płeć: (Windows-1250)
                { "Opis.frd", 11, K::SpaceBeforeDash }, // poziom:3 -6
                { "Opis.frd", 13, K::UnreadableTagValue }, // poziom:x
                { "Opis.frd", 13, K::UnknownSex }, // "plec: " gives a blank
                { "Opis.frd", 13, K::UnreadableTagValue }, // szansa: at the end
                { "Opis.frd", 15, K::UnreadableTagValue }, // poziom:4-
                { "Opis.frd", 15, K::UnreadableTagValue }, // plec: at the end
                { "Opis.frd", 17, K::MisspeltTag }, // poziomy: (but not plecak:)
            } },
        { "check/values",
            {
                { "Opis.frd", 1, K::LevelOutOfRange }, // 0-12
                { "Opis.frd", 1, K::LevelOutOfRange }, { "Opis.frd", 3, K::LevelsReversed }, // 7-3
                { "Opis.frd", 5, K::LevelsReversed }, // 12-11: reversed, so not clamped to 10-10
                { "Opis.frd", 7, K::UnknownSex }, // x
                { "Opis.frd", 9, K::ChanceNeverPasses }, // 0
                { "Opis.frd", 11, K::ChanceNeverPasses }, // -5
                { "Opis.frd", 13, K::ChanceAlwaysPasses }, // 150
                { "Opis.frd", 15, K::OctalChance }, // 010 is 8
                { "Opis.frd", 17, K::OctalChance }, // 08 is 0 ...
                { "Opis.frd", 17, K::ChanceNeverPasses }, // ... which never passes
                { "Opis.frd", 21, K::LevelsReversed }, // 0--3: not clamped to 1-1
                { "Opis.frd", 23, K::LevelsReversed }, // 15 with the default upper level 10
            } },
        { "check/names",
            {
                { "Nazw.frd", 4, K::DuplicateSurname }, // "nowak" on line 5 differs in case
                { "Imiona.frd", 1, K::NameBeforeSection }, { "Imiona.frd", 2, K::UnknownSection }, // {kobiety}
                { "Imiona.frd", 5, K::UnknownSection }, // marker with a comment after it
                { "Imiona.frd", 6, K::DuplicateName }, // male Jan; the female Jan is no duplicate
                { "Imiona.frd", 10, K::DuplicateName }, // Anna, trimmed
            } },
        { "check/empty",
            {
                { "Nazw.frd", 0, K::EmptyTable },
                { "Imiona.frd", 0, K::EmptyTable },
                { "Imiona.frd", 0, K::EmptyTable },
                { "Opis.frd", 0, K::EmptyTable },
                { "Opis.frd", 1, K::HeaderWithoutText },
            } },
        { "check/bytes",
            {
                { "Nazw.frd", 3, K::BytesAfterCtrlZ }, // Imiona.frd, all in UTF-8, is read as such
                { "Opis.frd", 2, K::NulByte }, // the lone Ctrl-Z at the end is no finding
                { "Opis.frd", 4, K::NulByte },
            } },
        { "check/encodings",
            {
                { "Nazw.frd", 3, K::Utf8InWindows1250 }, // "Żak" saved in UTF-8 below a Windows-1250 "Łuczak"
                { "Imiona.frd", 3, K::InvalidUtf8 }, // a Windows-1250 "ł" in a file with a byte order mark
                { "Imiona.frd", 5, K::NoWindows1250Form }, // the "ễ" of "Nguyễn"
                { "Opis.frd", 3, K::FemaleTextForOneSex },
            } },
        { "check/lookalikes",
            {
                { "Opis.frd", 1, K::MisreadTagValue }, // poziom:3–5 with an en dash
                { "Opis.frd", 3, K::MisreadTagValue }, // poziom:3..5
                { "Opis.frd", 5, K::MisreadTagValue }, // poziom:3,5
                { "Opis.frd", 7, K::MisreadTagValue }, // poziom:3 do 5
                { "Opis.frd", 9, K::MisreadTagValue }, // poziom:1O-5, a letter O
                { "Opis.frd", 11, K::MisreadTagValue }, // szansa:1,5
                { "Opis.frd", 13, K::MisreadTagValue }, // szansa:5O
                { "Opis.frd", 15, K::UnreadableTagValue }, // szansa:O5 ...
                { "Opis.frd", 15, K::MisreadTagValue }, // ... starts with a letter O
                { "Opis.frd", 17, K::MisreadTagValue }, // plec:male
                { "Opis.frd", 19, K::MisreadTagValue }, // plec:kobieta; "poziom:3 plec:k" on 23 is fine
            } },
        { "check/lineends",
            {
                { "Nazw.frd", 0, K::CrOnlyLineEnds },
                { "Imiona.frd", 0, K::Utf16File }, // with a byte order mark
                { "Imiona.frd", 0, K::EmptyTable },
                { "Imiona.frd", 0, K::EmptyTable },
                { "Imiona.frd", 1, K::NameBeforeSection }, // read as the loader reads it, no NUL findings
                { "Opis.frd", 0, K::Utf16File }, // without one
                { "Opis.frd", 0, K::EmptyTable },
                { "Opis.frd", 1, K::HeaderWithoutText },
            } },
    };
    // Each fixture is checked on its own, and SCOPED_TRACE names it in any failure message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFixture);
        // The slash is added so that the checker builds each file path by plain appending and
        // Found can strip the same prefix.
        const std::string strDir = DataDir(c.pszFixture) + "/";
        const DataCheckResult result = CDataChecker::Check(strDir.c_str());
        // Findings are problems inside files that were read; every fixture file must be readable,
        // so no failure may appear.
        EXPECT_TRUE(result.failures.empty());
        // Vector equality also checks the count and the order, so one extra or missing finding
        // fails the fixture.
        EXPECT_EQ(Found(result, strDir), c.expected);
    }
}

// Each of the three data files is removed in turn from an otherwise complete base.
TEST(DataChecker, NamesTheFileItCannotRead)
{
    const struct
    {
        const char* pszMissing;
        DataFileId file;
    } cases[] = {
        { "Nazw.frd", DataFileId::Surnames },
        { "Imiona.frd", DataFileId::FirstNames },
        { "Opis.frd", DataFileId::Descriptions },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszMissing);
        CTempDataDir dir;
        // A minimal base with one surname, one male and one female name and one description, so
        // the removed file is the only problem.
        dir.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", "@\nOpis.\n");
        // The file is removed after the write so that the other two stay exactly as written.
        std::filesystem::remove(dir.Path() / c.pszMissing);
        const DataCheckResult result = CDataChecker::Check(dir.Directory().c_str());
        // ASSERT ends the case before failures[0] is read when there is not exactly one failure.
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].file, c.file);
        EXPECT_EQ(result.failures[0].strPath, dir.Directory() + c.pszMissing);
        // The reason is the system's text for a missing file, passed through unchanged.
        EXPECT_EQ(result.failures[0].strReason, "No such file or directory");
    }
}

TEST(DataChecker, MessagesSayWhatTheLoaderDoes)
{
    const std::string strDir = DataDir("check/values") + "/";
    const DataCheckResult result = CDataChecker::Check(strDir.c_str());
    std::vector<std::string> messages;
    for (const DataFinding& finding : result.findings)
        messages.push_back(finding.strMessage);
    EXPECT_EQ(messages[0], "lower level 0 is outside 1 to 10 and is taken as 1");
    EXPECT_EQ(messages[2], "lower level 7 is above upper level 3: the description fits no level and is never drawn");
    // Only a range whose bounds are in order is clamped, so a reversed one such as 12-11 is
    // reported with this extra note.
    EXPECT_EQ(messages[3],
        "lower level 12 is above upper level 11: the description fits no level and is never drawn"
        " (a reversed range is not brought into 1 to 10)");
    EXPECT_EQ(messages[8], "chance '010' has a leading 0 and is read as an octal number: 8");
    EXPECT_EQ(messages[11],
        "lower level 0 is above upper level -3: the description fits no level and is never drawn"
        " (a reversed range is not brought into 1 to 10)");
    // A header with a single level, 15, keeps the default upper level 10, so 15 above 10 makes the
    // range reversed.
    EXPECT_EQ(messages[12],
        "lower level 15 is above upper level 10 (the tag gives no upper level, so it stays 10): the description"
        " fits no level and is never drawn (a reversed range is not brought into 1 to 10)");
}

TEST(DataChecker, LookalikeValuesSayHowTheyAreRead)
{
    const std::string strDir = DataDir("check/lookalikes") + "/";
    std::vector<std::string> messages;
    for (const DataFinding& finding : CDataChecker::Check(strDir.c_str()).findings)
        messages.push_back(finding.strMessage);
    // Checks the count first so that the indexed reads below stay within the list.
    ASSERT_EQ(messages.size(), 11u);
    // The literal is split after the hex escape because a hex escape takes in every following hex
    // digit, and the '5' would become part of it.
    EXPECT_EQ(messages[0],
        "level tag 'poziom:3\x96"
        "5' has a long dash between its levels where the loader wants '-': the levels are read as 3 to 10"
        " (write 3-5)");
    EXPECT_EQ(messages[3],
        "level tag 'poziom:3 do 5' has a word between its levels where the loader wants '-': the levels are read as"
        " 3 to 10 (write 3-5)");
    EXPECT_EQ(messages[4], "level tag has the letter O after 1, not the digit 0: the levels are read as 1 to 10");
    EXPECT_EQ(
        messages[5], "chance 'szansa:1,5' is not a whole number: the chance is a whole percentage and is read as 1");
    EXPECT_EQ(messages[6], "chance has the letter O where a digit 0 may be meant: it is read as 5");
    EXPECT_EQ(messages[9],
        "sex tag holds the word 'male', of which only the first letter is read: the sex code is m (write m, k or n)");
}

// Runs on every fixture, clean or not, including two that no other test here checks.
TEST(DataChecker, AgreesWithTheLoaderOnTheFixtures)
{
    // Where the checker speaks of whole tables and levels, the loader's own
    // statistics must say the same.
    for (const char* pszFixture : { "worked", "export", "check/clean", "check/records", "check/tags", "check/values",
             "check/names", "check/empty", "check/bytes", "check/lookalikes", "check/lineends" }) {
        SCOPED_TRACE(pszFixture);
        const std::string strDir = DataDir(pszFixture) + "/";
        CContactBase generator;
        // The loader must accept every fixture; the checker reports problems but no fixture may
        // stop the loader.
        ASSERT_TRUE(generator.LoadBase(strDir));
        ContactBaseStats stats;
        ASSERT_TRUE(generator.GetStats(stats));
        bool bEmptyLevel = false;
        // nLevelCount is indexed by level, 1 to 10; index 0 is not looked at here.
        for (int nLevel = 1; nLevel <= 10; ++nLevel)
            bEmptyLevel = bEmptyLevel || stats.nLevelCount[nLevel] == 0;

        int nEmptyTables = 0;
        bool bLevelFinding = false;
        for (const DataFinding& finding : CDataChecker::Check(strDir.c_str()).findings) {
            // EmptyTable can come twice from Imiona.frd, once for each sex, which matches the
            // separate male and female counts below.
            nEmptyTables += finding.kind == K::EmptyTable ? 1 : 0;
            bLevelFinding = bLevelFinding || finding.kind == K::LevelWithoutDescription;
        }
        // Each bool adds 1 for an empty table, giving 0 to 4 empty tables by the loader's count.
        const int nLoaderEmpty
            = (stats.nSurnames == 0) + (stats.nMaleNames == 0) + (stats.nFemaleNames == 0) + (stats.nDescriptions == 0);
        EXPECT_EQ(nEmptyTables, nLoaderEmpty);
        // With no descriptions at all every level is empty, but only EmptyTable is expected then
        // and no LevelWithoutDescription.
        EXPECT_EQ(bLevelFinding, bEmptyLevel && stats.nDescriptions > 0);
    }
}

// levelCounts lists the loader's count for levels 1 to 10; kinds lists the checker's findings on
// the header line. For 12-12 both bounds are out of range and clamped to 10-10, so only level 10
// counts it; 8-99999999999 clamps only the upper bound, giving levels 8 to 10; 11 alone becomes
// 11-10 and is reversed.
TEST(DataChecker, ReversedRangesFitNoLevelWhereverTheirBoundsLie)
{
    // Each description alone: the levels the loader lists it on, and what
    // the checker says of its header.
    const struct
    {
        const char* pszHeader;
        std::vector<int> levelCounts;
        std::vector<DataFindingKind> kinds;
    } cases[] = {
        { "@ poziom:15-12", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { K::LevelsReversed } },
        { "@ poziom:0--3", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { K::LevelsReversed } },
        { "@ poziom:2147483647--2147483648", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { K::LevelsReversed } },
        { "@ poziom:99999999999-1", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { K::LevelsReversed } },
        { "@ poziom:7-3", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { K::LevelsReversed } },
        { "@ poziom:11", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { K::LevelsReversed } }, // 11-10
        { "@ poziom:12-12", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, { K::LevelOutOfRange, K::LevelOutOfRange } },
        { "@ poziom:-5-0", { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { K::LevelOutOfRange, K::LevelOutOfRange } },
        { "@ poziom:8-99999999999", { 0, 0, 0, 0, 0, 0, 0, 1, 1, 1 }, { K::LevelOutOfRange } },
        { "@ poziom:10-10", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszHeader);
        CTempDataDir dir;
        dir.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", std::string(c.pszHeader) + "\nOpis.\n");
        CContactBase base;
        ASSERT_TRUE(base.LoadBase(dir.Directory()));
        ContactBaseStats stats;
        ASSERT_TRUE(base.GetStats(stats));
        // Copies levels 1 to 10 out of the count array, skipping index 0.
        EXPECT_EQ(std::vector<int>(stats.nLevelCount + 1, stats.nLevelCount + 11), c.levelCounts);

        std::vector<DataFindingKind> kinds;
        for (const DataFinding& finding : CDataChecker::Check(dir.Directory().c_str()).findings)
            if (finding.nLine == 1)
                kinds.push_back(finding.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
}
