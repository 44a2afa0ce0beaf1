// generate's --reroll, --sex, --levels, --match and --campaign, stats with
// constraints, and the campaign command.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The report's entries, each from its number line to the blank line after it.
std::vector<std::string> Entries(const std::string& strReport)
{
    std::vector<std::string> entries;
    const std::string strMark = "----------===[ ";
    // Each search starts one past the current mark so that mark is not found again; the last entry
    // runs to the end of the report, trailing notices included.
    for (std::size_t nAt = strReport.find(strMark); nAt != std::string::npos;) {
        const std::size_t nNext = strReport.find(strMark, nAt + 1);
        entries.push_back(strReport.substr(nAt, nNext == std::string::npos ? std::string::npos : nNext - nAt));
        nAt = nNext;
    }
    return entries;
}

std::string Shipped()
{
    return MEROVIL_SHIPPED_DATA;
}
} // namespace

TEST(ShapeCommand, RerollRedrawsOnlyTheNamedContacts)
{
    // Both runs share seed and count, so any difference between them can only come from --reroll.
    const CliRun plain = RunCli({ "generate", "--data", Shipped(), "--count", "9", "--seed", "7" });
    const CliRun rerolled
        = RunCli({ "generate", "--data", Shipped(), "--count", "9", "--seed", "7", "--reroll", "3,7" });
    ASSERT_EQ(plain.nExit, 0);
    ASSERT_EQ(rerolled.nExit, 0) << rerolled.strErr;
    const std::vector<std::string> before = Entries(plain.strOut);
    const std::vector<std::string> after = Entries(rerolled.strOut);
    ASSERT_EQ(before.size(), 9u);
    ASSERT_EQ(after.size(), 9u);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // --reroll numbers contacts from 1, so "3,7" names indices 2 and 6; those entries must
        // change but keep their numbers, and every other entry stays byte-identical.
        if (i == 2 || i == 6) {
            EXPECT_NE(after[i], before[i]);
            EXPECT_TRUE(after[i].starts_with("----------===[ " + std::to_string(i + 1) + " ]"));
        } else {
            EXPECT_EQ(after[i], before[i]);
        }
    }
    // Reproducible: the same command, the same report.
    EXPECT_EQ(RunCli({ "generate", "--data", Shipped(), "--count", "9", "--seed", "7", "--reroll", "3,7" }).strOut,
        rerolled.strOut);
}

// A bad value for any shaping option ends with exit 2, one exact message on stderr and nothing on
// stdout.
TEST(ShapeCommand, BadValuesAreUsageErrors)
{
    const struct
    {
        std::vector<std::string> args;
        std::string strError;
    } cases[] = {
        { { "--sex", "x" }, "merovil-cli: --sex: 'x' is neither m nor k\n" },
        { { "--levels", "5-3" }, "merovil-cli: --levels: '5-3' is not a range of levels A-B from 1 to 10\n" },
        { { "--levels", "0-11" }, "merovil-cli: --levels: '0-11' is not a range of levels A-B from 1 to 10\n" },
        { { "--reroll", "0" }, "merovil-cli: --reroll: '0' is not a list of contact numbers such as 3,7\n" },
        { { "--reroll", "3,,7" }, "merovil-cli: --reroll: '3,,7' is not a list of contact numbers such as 3,7\n" },
        { { "--reroll", "12" }, "merovil-cli: --reroll: the report has no contact 12 (it has 9)\n" },
        { { "--match", "→" },
            "merovil-cli: --match: '→' has characters that no description can hold (Windows-1250)\n" },
    };
    for (const auto& c : cases) {
        // The same base arguments are used for every case, so only the appended option differs.
        std::vector<std::string> args { "generate", "--data", Shipped(), "--count", "9", "--seed", "1" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.nExit, 2) << c.args[0];
        EXPECT_EQ(run.strErr, c.strError);
        EXPECT_EQ(run.strOut, "");
    }
}

TEST(ShapeCommand, ConstraintsInGenerateAndStats)
{
    const CliRun run = RunCli(
        { "generate", "--data", Shipped(), "--count", "500", "--seed", "3", "--sex", "K", "--levels", "8-10" });
    EXPECT_EQ(run.nExit, 0);
    const std::vector<std::string> entries = Entries(run.strOut);
    ASSERT_FALSE(entries.empty());
    for (const std::string& entry : entries) {
        EXPECT_NE(entry.find("P\xC5\x82"
                             "e\xC4\x87 [k]"),
            std::string::npos)
            << entry;
        // Each entry's special ability must fall in the range 8-10 given to --levels.
        EXPECT_TRUE(entry.find("Specjalna [8]") != std::string::npos || entry.find("Specjalna [9]") != std::string::npos
            || entry.find("Specjalna [10]") != std::string::npos)
            << entry;
    }
    // Far fewer than 500 descriptions meet the constraints, so the number of entries drawn is also
    // the number the constraints leave.
    const std::string strLeft = std::to_string(entries.size());
    EXPECT_TRUE(run.strOut.ends_with("ZABRAK\xC5\x81O OPIS\xC3\x93W!!! (dost\xC4\x99pne opisy: " + strLeft + ")"));
    EXPECT_EQ(run.strErr,
        "merovil-cli: only " + strLeft + " of 500 contacts could be made (" + strLeft
            + " descriptions left by the constraints and the campaign)\n");

    const CliRun stats = RunCli({ "stats", "--data", Shipped(), "--sex", "k", "--levels", "8-10" });
    EXPECT_EQ(stats.nExit, 0);
    // stats, given the same constraints, must count exactly as many remaining descriptions as
    // generate could draw.
    EXPECT_NE(stats.strOut.find("Opis\xC3\xB3w po ograniczeniach: " + strLeft + "\n"), std::string::npos);
}

TEST(ShapeCommand, ACampaignOfThreeRunsNeverRepeats)
{
    CTempDataDir dir;
    const std::string strCampaign = (dir.Path() / "kampania.txt").string();
    std::set<std::string> texts;
    std::string strLast;
    // All three runs share one campaign file, and one set collects the texts from all of them, so
    // a text repeated across runs fails the insert.
    for (const char* pszSeed : { "1", "2", "3" }) {
        const CliRun run = RunCli(
            { "generate", "--data", Shipped(), "--count", "200", "--seed", pszSeed, "--campaign", strCampaign });
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        for (const std::string& entry : Entries(run.strOut)) {
            // The text line: after the third line end.
            std::size_t nAt = 0;
            // The text is what follows the third line end of each entry.
            for (int n = 0; n < 3; ++n)
                nAt = entry.find('\n', nAt) + 1;
            EXPECT_TRUE(texts.insert(entry.substr(nAt)).second) << "seed " << pszSeed;
        }
        strLast = run.strOut;
    }
    // With 200 requested per run, the third run exhausts what the campaign leaves and reports the
    // shortage.
    EXPECT_NE(strLast.find("ZABRAK\xC5\x81O OPIS\xC3\x93W!!! (dost\xC4\x99pne opisy: "), std::string::npos);

    const CliRun shown = RunCli({ "campaign", "--data", Shipped(), strCampaign });
    EXPECT_EQ(shown.nExit, 0);
    const std::string strTotal = std::to_string(texts.size());
    // The campaign command must report exactly the descriptions collected across the three runs,
    // with none of the base left.
    EXPECT_TRUE(shown.strOut.starts_with(strCampaign + ": 3 reports, " + strTotal + " descriptions drawn; 0 of the "
        + strTotal + " in the contact base are left\n"))
        << shown.strOut;

    EXPECT_EQ(RunCli({ "campaign", strCampaign, "--forget" }).nExit, 0);
    // After --forget the same campaign file leaves the whole base available again, so 200 contacts
    // come out with no shortage message.
    EXPECT_EQ(
        RunCli({ "generate", "--data", Shipped(), "--count", "200", "--seed", "1", "--campaign", strCampaign }).strErr,
        "");

    // The second line is not valid campaign syntax; the error gives the path and that line number
    // and ends with exit 1.
    dir.Write("zla.txt", "raport 1\nto nie identyfikator\n");
    const CliRun bad = RunCli({ "generate", "--data", Shipped(), "--campaign", (dir.Path() / "zla.txt").string() });
    EXPECT_EQ(bad.nExit, 1);
    EXPECT_EQ(bad.strErr, "merovil-cli: " + (dir.Path() / "zla.txt").string() + ":2: not a line of a campaign file\n");
}
