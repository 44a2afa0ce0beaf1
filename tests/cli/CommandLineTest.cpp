#include "CliTestSupport.h"

#include "generation/ContactGenerator.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace
{
// The report that Generate appends to an empty string for the given seed.
std::string ReferenceReport(const std::string& strDir, std::uint32_t nSeed, int nCount)
{
    CContactGenerator generator(nSeed);
    EXPECT_EQ(generator.LoadBase((strDir + "/").c_str()), 0);
    generator.SetParams(1, 1.0, 10.0, 2.0, 1.0, 10.0, 2.0);
    std::string report;
    generator.Generate(nCount, report);
    return report;
}
} // namespace

TEST(CommandLine, StatsPrintsTheTextThenTheTenLevelCounts)
{
    const CliRun run = RunCli({ "stats", "--data", DataDir("worked") });
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strErr, "");
    EXPECT_EQ(run.strOut,
        "Opis\xC3\xB3w: 2\nOpis\xC3\xB3w M: 1\nOpis\xC3\xB3w K: 2\nImion M: 2\nImion K: 2\nNazwisk: 3\n"
        "1 1 2 2 2 2 1 1 1 1\n");
}

TEST(CommandLine, FailedLoadNamesTheFileOnStderrOnly)
{
    CTempDataDir partial; // Opis.frd missing after the other two were read
    partial.Write("Nazw.frd", "Nowak\n");
    partial.Write("Imiona.frd", "{meskie}\nJan\n");
    const std::string strMissing = DataDir("no-such-directory");
    const struct
    {
        std::string strCommand;
        std::string strData;
        std::string strFile;
    } cases[] = {
        { "stats", strMissing, strMissing + "/Nazw.frd" },
        { "generate", strMissing, strMissing + "/Nazw.frd" },
        { "stats", partial.Path().string(), partial.Directory() + "Opis.frd" },
        { "generate", partial.Path().string(), partial.Directory() + "Opis.frd" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strCommand + " " + c.strData);
        const CliRun run = RunCli({ c.strCommand, "--data", c.strData });
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strOut, "");
        EXPECT_EQ(run.strErr, "merovil-cli: cannot read " + c.strFile + ": No such file or directory\n");
    }
}

TEST(CommandLine, GenerateWithASeedIsTheGeneratorsReport)
{
    const std::string strDir = DataDir("export");
    const CliRun first
        = RunCli({ "generate", "--data", strDir, "--seed", "7", "--count", "9", "--encoding", "cp1250" });
    const CliRun second
        = RunCli({ "generate", "--data", strDir, "--seed", "7", "--count", "9", "--encoding", "cp1250" });
    ASSERT_EQ(first.nExit, 0);
    EXPECT_EQ(first.strErr, "");
    EXPECT_EQ(first.strOut, second.strOut);

    const std::string report = ReferenceReport(strDir, 7, 9);
    EXPECT_NE(report.find("\r\n"), std::string::npos);
    EXPECT_NE(report.find('\xB3'), std::string::npos); // a Windows-1250 letter, unconverted
    EXPECT_EQ(first.strOut, report);

    const CliRun utf8 = RunCli({ "generate", "--data", strDir, "--seed", "7", "--count", "9" });
    EXPECT_EQ(utf8.strOut, CodePage::Cp1250ToUtf8(report));
    const CliRun text = RunCli({ "generate", "--data", strDir, "--seed", "7", "--count", "9", "--format", "text" });
    EXPECT_EQ(text.strOut, utf8.strOut);
}

TEST(CommandLine, GenerateKeepsTheShortageNote)
{
    const CliRun run
        = RunCli({ "generate", "--data", DataDir("worked"), "--seed", "1", "--count", "5", "--encoding", "cp1250" });
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, ReferenceReport(DataDir("worked"), 1, 5));
    EXPECT_TRUE(run.strOut.ends_with("\r\n\r\nZABRAK\xA3O OPIS\xD3W!!!"));
}

TEST(CommandLine, CurvePrintsTenLines)
{
    for (const char* pszCurve : { "1,10,2", "5,5,0", "10,1,-3.5", "1e308,-1e308,1e-300", "nan,inf,-inf" }) {
        SCOPED_TRACE(pszCurve);
        const CliRun run = RunCli({ "curve", pszCurve });
        EXPECT_EQ(run.nExit, 0);
        EXPECT_EQ(run.strErr, "");
        EXPECT_EQ(CountLines(run.strOut), 10);
        EXPECT_TRUE(run.strOut.starts_with(" 1 "));
    }
}

TEST(CommandLine, BadArgumentsGiveOneLineNamingTheOption)
{
    const struct
    {
        std::initializer_list<std::string> args;
        const char* pszNamed;
    } cases[] = {
        { { "generate", "--count", "abc" }, "--count" },
        { { "generate", "--count", "1.5" }, "--count" },
        { { "generate", "--count", "99999999999" }, "--count" },
        { { "generate", "--seed", "4294967296" }, "--seed" },
        { { "generate", "--seed", "-1" }, "--seed" },
        { { "generate", "--special", "1,5,10,2" }, "--special" },
        { { "generate", "--reliability", "1,10" }, "--reliability" },
        { { "generate", "--encoding", "latin2" }, "--encoding" },
        { { "generate", "--format", "xml" }, "--format" },
        { { "generate", "--format", "json", "--encoding", "cp1250" }, "--encoding" },
        { { "generate", "--bogus" }, "--bogus" },
        { { "stats", "--count", "3" }, "--count" },
        { { "curve", "1,5,10,2" }, "curve" },
        { { "curve", "1,5" }, "curve" },
        { { "curve", "1, 5, 2" }, "curve" },
        { { "frobnicate" }, "frobnicate" },
    };
    for (const auto& c : cases) {
        std::string strArgs;
        for (const std::string& arg : c.args)
            strArgs += arg + " ";
        SCOPED_TRACE(strArgs);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_EQ(run.strOut, "");
        EXPECT_EQ(CountLines(run.strErr), 1) << run.strErr;
        EXPECT_TRUE(run.strErr.ends_with("\n"));
        EXPECT_NE(run.strErr.find(c.pszNamed), std::string::npos) << run.strErr;
    }
}

TEST(CommandLine, CountAtTheIntLimitEndsWithEveryDescription)
{
    const CliRun run = RunCli({ "generate", "--data", DataDir("export"), "--count", "2147483647", "--format", "csv" });
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(CountLines(run.strOut), 11);
}
