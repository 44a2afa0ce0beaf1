/*
 * Drives the merovil-cli command line end to end through RunCli and RunCliTo. Each takes an
 * argument list and returns a CliRun holding the exit status, standard output and standard error.
 * Many tests compare output byte for byte with what the library makes directly. ReferenceReport
 * loads a data folder into a CContactGenerator and renders its report, so a generate run with the
 * same seed and count must equal it, converted to UTF-8 unless cp1250 is asked for. Together the
 * tests pin the exit contract of 0, 1 and 2, one-line error messages, option parsing, help text,
 * output files and terminal escaping.
 */
#include "CliTestSupport.h"

#include "generation/ContactGenerator.h"
#include "platform/CodePage.h"
#include "support/GenerateReport.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// The report of the given seed, straight from the generator.
std::string ReferenceReport(const std::string& strDir, std::uint32_t nSeed, int nCount)
{
    // The generator gets the same seed the matching CLI run passes with --seed, so both draw the
    // same contacts; LoadBase is given the folder with a trailing slash.
    CContactGenerator generator(nSeed);
    EXPECT_TRUE(generator.LoadBase(strDir + "/"));
    // The reference holds only for runs that pass no option changing these parameters; every
    // caller passes only --data, --seed, --count, --encoding, --format or --output.
    generator.SetParams(true, {}, {});
    // The report comes back in Windows-1250 bytes with CRLF line ends, as the generate test
    // checks, so callers convert it with Cp1250ToUtf8 to compare with a default UTF-8 run.
    return GenerateReport(generator, nCount);
}
} // namespace

// The expected stats are UTF-8 text, six count lines for the worked data and then one line of ten
// numbers, one per level.
TEST(CommandLine, StatsPrintsTheTextThenTheTenLevelCounts)
{
    const CliRun run = RunCli({ "stats", "--data", DataDir("worked") });
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strErr, "");
    EXPECT_EQ(run.strOut,
        "Opis\xC3\xB3w: 2\nOpis\xC3\xB3w M: 1\nOpis\xC3\xB3w K: 2\nImion M: 2\nImion K: 2\nNazwisk: 3\n"
        "1 1 2 2 2 2 1 1 1 1\n");
}

// Each case must exit 1, print nothing on standard output and name the first file that could not
// be read, with the system's reason. For a missing folder that is Nazw.frd, so Nazw.frd is read
// first; in the partial folder Nazw.frd and Imiona.frd exist, so Opis.frd is the one named.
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
    // SCOPED_TRACE labels a failure with the command and folder, since all four cases share the
    // same assertions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strCommand + " " + c.strData);
        const CliRun run = RunCli({ c.strCommand, "--data", c.strData });
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strOut, "");
        // The expected path for the partial folder is built from Directory(), which already ends
        // in a separator, while the missing folder's path gets an explicit slash.
        EXPECT_EQ(run.strErr, "merovil-cli: cannot read " + c.strFile + ": No such file or directory\n");
    }
}

// Two identical runs must give identical bytes, so a fixed seed is deterministic. The cp1250 run
// must equal ReferenceReport exactly, and without --encoding the same report comes out converted
// to UTF-8. Adding --format text changes nothing, so text is the default format.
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
    // The reference must contain CRLF and a non-ASCII byte, or comparing it with the UTF-8 run
    // below would not prove that any conversion took place.
    EXPECT_NE(report.find("\r\n"), std::string::npos);
    EXPECT_NE(report.find('\xB3'), std::string::npos); // a Windows-1250 letter, unconverted
    EXPECT_EQ(first.strOut, report);

    const CliRun utf8 = RunCli({ "generate", "--data", strDir, "--seed", "7", "--count", "9" });
    EXPECT_EQ(utf8.strOut, CodePage::Cp1250ToUtf8(report));
    const CliRun text = RunCli({ "generate", "--data", strDir, "--seed", "7", "--count", "9", "--format", "text" });
    EXPECT_EQ(text.strOut, utf8.strOut);
}

// The worked data can make only 2 of 5 contacts. The report still ends with the generator's own
// note, in Windows-1250 bytes, and the exit is still 0. Standard error gets a separate English
// line. A count of 2 fits, so nothing goes to standard error.
TEST(CommandLine, GenerateKeepsTheShortageNoteAndSaysItOnStderr)
{
    const CliRun run
        = RunCli({ "generate", "--data", DataDir("worked"), "--seed", "1", "--count", "5", "--encoding", "cp1250" });
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, ReferenceReport(DataDir("worked"), 1, 5));
    EXPECT_TRUE(run.strOut.ends_with("\r\n\r\nZABRAK\xA3O OPIS\xD3W!!!"));
    EXPECT_EQ(run.strErr, "merovil-cli: only 2 of 5 contacts could be made\n");

    const CliRun enough = RunCli({ "generate", "--data", DataDir("worked"), "--seed", "1", "--count", "2" });
    EXPECT_EQ(enough.nExit, 0);
    EXPECT_EQ(enough.strErr, "");
}

TEST(CommandLine, CurvePrintsTenLines)
{
    // Any three finite numbers make a valid curve, including values near the double limits and a
    // hexadecimal float. Each gives ten lines, the first starting with level 1 padded to two
    // columns.
    for (const char* pszCurve : { "1,10,2", "5,5,0", "10,1,-3.5", "1e308,-1e308,1e-300", "0x1p3,10,2" }) {
        SCOPED_TRACE(pszCurve);
        const CliRun run = RunCli({ "curve", pszCurve });
        EXPECT_EQ(run.nExit, 0);
        EXPECT_EQ(run.strErr, "");
        EXPECT_EQ(CountLines(run.strOut), 10);
        EXPECT_TRUE(run.strOut.starts_with(" 1 "));
    }
}

// Every case is a command-line error: exit 2, nothing on standard output and exactly one
// newline-ended line on standard error that contains the named text. The cases cover malformed and
// out-of-range numbers, curve specs that are not three finite numbers, unknown values, options
// that do not fit the format or command, and arguments carrying a newline or escape sequence.
// Those must be printed escaped so the message stays one line.
TEST(CommandLine, BadArgumentsGiveOneLineNamingTheOption)
{
    const struct
    {
        std::initializer_list<std::string> args;
        const char* pszNamed;
    } cases[] = {
        { { "generate", "--count", "abc" }, "--count" },
        { { "generate", "--count", "+-5" }, "--count" },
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
        { { "generate", "--format", "csv", "--title", "X" }, "--title" },
        { { "generate", "--format", "html", "--title", " " }, "--title" },
        { { "generate", "--format", "json", "--player" }, "--player" },
        { { "generate", "--format", "foundry", "--force" }, "--force" },
        { { "generate", "--format", "obsidian" }, "--output" },
        { { "generate", "--format", "obsidian", "--output", "-" }, "--output" },
        { { "base", "--format", "json" }, "--format" },
        { { "base", "--special", "1,10" }, "--special" },
        { { "base", "--title", "" }, "--title" },
        { { "base", "--count", "3" }, "--count" },
        { { "stats", "--count", "3" }, "--count" },
        { { "curve", "1,5,10,2" }, "curve" },
        { { "curve", "1,5" }, "curve" },
        { { "curve", "1, 5, 2" }, "curve" },
        { { "frobnicate" }, "frobnicate" },
        { { "generate", "--count=-1" }, "--count" },
        { { "generate", "--count", "-5" }, "--count" },
        { { "generate", "--special", "nan,nan,nan" }, "--special" },
        { { "generate", "--special", "inf,-inf,1" }, "--special" },
        { { "generate", "--reliability", "1e400,1,1" }, "--reliability" },
        { { "base", "--special", "1,10,-1e999" }, "--special" },
        { { "curve", std::string(131000, '9') + ",1,1" }, "curve" },
        { { "curve", "nan,inf,-inf" }, "curve" },
        { { "curve", "1,1" + std::string(400, '0') + "e-5,0" }, "curve" },
        // A newline in an argument must not forge a second error line.
        { { "generate", "--encoding", "x\nmerovil-cli: forged" }, "--encoding: 'x\\nmerovil-cli: forged'" },
        { { "generate", "--bogus\nmerovil-cli: forged" }, "--bogus\\n" },
        { { "generate", "--sex", "\x1b]0;title\x07" }, "'\\x1b]0;title\\x07'" },
    };
    for (const auto& c : cases) {
        // The arguments are joined with spaces only to label a failing case.
        std::string strArgs;
        for (const std::string& arg : c.args)
            strArgs += arg + " ";
        SCOPED_TRACE(strArgs);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_EQ(run.strOut, "");
        // Requiring exactly one line is what shows an argument's own newline was printed as
        // backslash-n rather than as a line break.
        EXPECT_EQ(CountLines(run.strErr), 1) << run.strErr;
        EXPECT_TRUE(run.strErr.ends_with("\n"));
        EXPECT_NE(run.strErr.find(c.pszNamed), std::string::npos) << run.strErr;
    }
}

// A count of INT_MAX is accepted. The run ends once every description of the export data is used,
// here after 11 csv lines, and it still exits 0.
TEST(CommandLine, CountAtTheIntLimitEndsWithEveryDescription)
{
    const CliRun run = RunCli({ "generate", "--data", DataDir("export"), "--count", "2147483647", "--format", "csv" });
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(CountLines(run.strOut), 11);
}

namespace
{
// A standard output that takes nothing, as /dev/full or a closed one.
class CFullBuffer final : public std::streambuf
{
protected:
    // Returning eof from overflow makes every write fail, so the ostream sets badbit at the first
    // character; sync returning -1 makes a flush fail as well.
    int_type overflow(int_type) override { return traits_type::eof(); }
    int sync() override { return -1; }
};
} // namespace

// One contract for every command: 0 success, 1 unreadable data or unwritable
// output, 2 a wrong command line.
TEST(CommandLine, UnwritableStandardOutputExitsWithOne)
{
    // Every command, including help and version, must notice the failed write and exit 1 with one
    // message, instead of exiting 0 with its output lost.
    const std::vector<std::vector<std::string>> commands = {
        { "stats", "--data", DataDir("worked") },
        { "check", "--data", DataDir("check/clean") },
        { "curve", "1,10,2" },
        { "generate", "--data", DataDir("worked"), "--seed", "1", "--count", "2" },
        { "generate", "--data", DataDir("worked"), "--seed", "1", "--format", "json", "--output", "-" },
        { "--help" },
        { "generate", "--help" },
        { "--version" },
    };
    for (const std::vector<std::string>& args : commands) {
        // Single-word commands such as --version have no args[1], hence the size check.
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        {
            CFullBuffer full;
            std::ostream out(&full);
            // RunCliTo uses the given stream as standard output; the failure message still goes to
            // the captured standard error.
            const CliRun run = RunCliTo(out, args);
            EXPECT_EQ(run.nExit, 1);
            EXPECT_EQ(run.strErr, "merovil-cli: cannot write the standard output\n");
        }
        {
            // A stream that throws on failure ends the same way, not as an exception.
            CFullBuffer full;
            std::ostream out(&full);
            // With badbit in the exception mask, a failed write inside the program throws
            // ios_base::failure instead of only setting a flag.
            out.exceptions(std::ios_base::badbit);
            CliRun run;
            EXPECT_NO_THROW(run = RunCliTo(out, args));
            EXPECT_EQ(run.nExit, 1);
            EXPECT_EQ(run.strErr, "merovil-cli: cannot write the standard output\n");
        }
    }
}

// --version is honoured alone or after a command. --data is read before or after the command; when
// it is given both ways, the value after the command is used.
TEST(CommandLine, VersionAndDataBeforeOrAfterTheCommand)
{
    for (const std::vector<std::string>& args :
        std::vector<std::vector<std::string>> { { "--version" }, { "stats", "--version" }, { "curve", "--version" } }) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.nExit, 0) << args[0];
        // MEROVIL_VERSION is a string literal macro, joined to the expected line at compile time.
        EXPECT_EQ(run.strOut, "merovil-cli " MEROVIL_VERSION "\n") << args[0];
    }

    const std::string strWorked = DataDir("worked");
    const std::string strMissing = DataDir("no-such-directory");
    const std::string strStats = "Opis\xC3\xB3w: 2\nOpis\xC3\xB3w M: 1\nOpis\xC3\xB3w K: 2\nImion M: 2\nImion K: 2\n"
                                 "Nazwisk: 3\n1 1 2 2 2 2 1 1 1 1\n";
    // Seed 4 and count 2 match the two generate cases below, which give no --encoding and so
    // produce UTF-8.
    const std::string strReport = CodePage::Cp1250ToUtf8(ReferenceReport(strWorked, 4, 2));
    const struct
    {
        std::vector<std::string> args;
        std::string strOut;
    } cases[] = {
        { { "--data", strWorked, "stats" }, strStats },
        { { "stats", "--data", strWorked }, strStats },
        { { "--data=" + strMissing, "stats", "--data=" + strWorked }, strStats }, // the command's own wins
        { { "--data", strWorked, "generate", "--seed", "4", "--count", "2" }, strReport },
        { { "generate", "--seed", "4", "--data", strWorked, "--count", "2" }, strReport },
        { { "--data", DataDir("check/clean"), "check" }, "checked 3 files: no findings\n" },
    };
    for (const auto& c : cases) {
        // Every case has at least three arguments, so c.args[2] exists.
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.nExit, 0);
        EXPECT_EQ(run.strErr, "");
        EXPECT_EQ(run.strOut, c.strOut);
    }
}

// Encoding and format names are matched regardless of case, utf8 and windows-1250 are accepted
// spellings, and --output - means standard output. Each case must give exactly the report for seed
// 7 and count 3 in the chosen code page.
TEST(CommandLine, ValuesAsAUserTypesThem)
{
    const std::string strDir = DataDir("export");
    const std::string strCp1250 = ReferenceReport(strDir, 7, 3);
    const std::string strUtf8 = CodePage::Cp1250ToUtf8(strCp1250);
    const struct
    {
        std::vector<std::string> args;
        // A reference to one of the two report strings above, which outlive the array, so the
        // cases share them without copies.
        const std::string& strOut;
    } cases[] = {
        { { "--encoding", "UTF-8" }, strUtf8 }, { { "--encoding", "utf8" }, strUtf8 },
        { { "--encoding", "Utf8" }, strUtf8 }, { { "--encoding", "CP1250" }, strCp1250 },
        { { "--encoding", "windows-1250" }, strCp1250 }, { { "--encoding", "WINDOWS-1250" }, strCp1250 },
        { { "--format", "TEXT", "--encoding", "cp1250" }, strCp1250 },
        { { "--output", "-" }, strUtf8 }, // "-" is the standard output
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = { "generate", "--data", strDir, "--seed", "7", "--count", "3" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.nExit, 0);
        EXPECT_EQ(run.strErr, "");
        EXPECT_EQ(run.strOut, c.strOut);
    }
    // JSON in capitals selects the json format, recognised here only by its opening bracket line.
    const CliRun json = RunCli({ "generate", "--data", strDir, "--seed", "7", "--count", "3", "--format", "JSON" });
    EXPECT_EQ(json.nExit, 0);
    EXPECT_TRUE(json.strOut.starts_with("[\n")) << json.strOut;
}

// Each message gives the option, the quoted value and the reason. The three --output cases pass
// parsing and fail at writing, so they exit 1 with the system's reason rather than 2.
TEST(CommandLine, MessagesSayWhatIsWrong)
{
    CTempDataDir dir;
    const std::string strFolder = dir.Path().string();
    const struct
    {
        std::vector<std::string> args;
        int nExit;
        std::string strErr;
    } cases[] = {
        { { "--count", "99999999999" }, 2, "merovil-cli: --count: '99999999999' is too large (at most 2147483647)\n" },
        { { "--count", "-99999999999" }, 2, "merovil-cli: --count: '-99999999999' is negative (give 0 or more)\n" },
        { { "--count", "1e3" }, 2, "merovil-cli: --count: '1e3' is not an integer\n" },
        { { "--encoding", "latin2" }, 2, "merovil-cli: --encoding: 'latin2' is neither utf-8 nor cp1250\n" },
        { { "--output", strFolder + "/" }, 1, "merovil-cli: cannot write " + strFolder + "/: Is a directory\n" },
        { { "--output", strFolder + "/new/" }, 1,
            "merovil-cli: cannot write " + strFolder + "/new/: Is a directory\n" },
        { { "--output", strFolder }, 1, "merovil-cli: cannot write " + strFolder + ": Is a directory\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = { "generate", "--data", DataDir("worked") };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.nExit, c.nExit);
        EXPECT_EQ(run.strOut, "");
        EXPECT_EQ(run.strErr, c.strErr);
    }
    // None of the failed runs created anything in the temporary folder, not even the new/ folder
    // named in one case.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Each help text must list its options with their placeholders and end with the same exit-status
// section, including what status 1 also means for check.
TEST(CommandLine, HelpNamesWhatToTypeAndTheExitStatus)
{
    const char* const pszExitStatus = "Exit status:\n"
                                      "  0  success\n"
                                      "  1  the data cannot be read or the output cannot be written;\n"
                                      "     for check also: the data has findings\n"
                                      "  2  the command line is wrong\n";
    const struct
    {
        std::vector<std::string> args;
        std::vector<const char*> placeholders;
    } cases[] = {
        { { "--help" }, { "--data DIR", "--version" } },
        { { "generate", "--help" },
            { "--data DIR", "--count N", "--seed N", "--special START,END,NONLINEARITY",
                "--reliability START,END,NONLINEARITY", "--encoding ENCODING", "--output FILE", "--title TEXT",
                "--player", "--force" } },
        { { "stats", "--help" }, { "--data DIR" } },
        { { "base", "--help" },
            { "--data DIR", "--format FORMAT", "--no-chances", "--special START,END,NONLINEARITY", "--title TEXT",
                "--output FILE" } },
        { { "check", "--help" }, { "--data DIR" } },
        { { "curve", "--help" }, { "START,END,NONLINEARITY" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.nExit, 0);
        for (const char* pszPlaceholder : c.placeholders)
            EXPECT_NE(run.strOut.find(pszPlaceholder), std::string::npos) << pszPlaceholder;
        EXPECT_TRUE(run.strOut.ends_with(pszExitStatus)) << run.strOut;
    }
}

TEST(CommandLine, CurveReadsNumbersAsStrtodDoes)
{
    // 1e-401 is 0, not +inf: all samples on level 1. (1e395 would be +inf,
    // which no curve value may be.) A small exponent brings a long number
    // back into range: 1e400e-395 is 1e5, all but the sample at 0 on level 10.
    const std::string zeros(400, '0');
    const struct
    {
        std::string strCurve;
        const char* pszFirst;
        const char* pszLast;
    } cases[] = {
        { "1,0." + zeros + "1,0", " 1 1000", "10    0" },
        { "1,1" + zeros + "e-395,0", " 1    1", "10  999" },
    };
    // pszFirst and pszLast are the starts of the level 1 and level 10 lines. The space appended
    // after each ensures the number is whole, so " 1 1000" cannot match a longer number.
    for (const auto& c : cases) {
        const CliRun run = RunCli({ "curve", c.strCurve });
        EXPECT_EQ(run.nExit, 0);
        EXPECT_TRUE(run.strOut.starts_with(std::string(c.pszFirst) + " ")) << run.strOut;
        EXPECT_NE(run.strOut.find(std::string("\n") + c.pszLast + " "), std::string::npos) << run.strOut;
    }
}

// Writing the report to an existing path must keep what the path is: the file's permissions, a
// symbolic link and a FIFO all survive. A write that replaced the path with a new file would keep
// none of them.
TEST(CommandLine, OutputFileKeepsWhatThePathIs)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permissions, symbolic links and FIFOs";
#else
    CTempDataDir dir;
    const std::string strReport = CodePage::Cp1250ToUtf8(ReferenceReport(DataDir("worked"), 4, 2));
    const auto generate = [](const std::filesystem::path& path) {
        return RunCli(
            { "generate", "--data", DataDir("worked"), "--seed", "4", "--count", "2", "--output", path.string() });
    };

    // A private file stays private.
    dir.Write("private.txt", "old");
    // Owner read and write only; the check after the run shows the mode is unchanged.
    std::filesystem::permissions(
        dir.Path() / "private.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(generate(dir.Path() / "private.txt").nExit, 0);
    EXPECT_EQ(ReadFileBytes(dir.Path() / "private.txt"), strReport);
    EXPECT_EQ(std::filesystem::status(dir.Path() / "private.txt").permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A link stays a link; the file it names gets the report.
    dir.Write("target.txt", "old");
    std::filesystem::create_symlink("target.txt", dir.Path() / "link.txt");
    EXPECT_EQ(generate(dir.Path() / "link.txt").nExit, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.txt"));
    EXPECT_EQ(ReadFileBytes(dir.Path() / "target.txt"), strReport);

    // A FIFO is written to, as by a shell's redirection, and stays a FIFO.
    const std::filesystem::path fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Holding a read end open lets the CLI's open for writing return at once, so its writes land
    // in the pipe buffer. O_NONBLOCK keeps the read below from waiting.
    const int nReader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); // a reader that never blocks
    ASSERT_GE(nReader, 0);
    EXPECT_EQ(generate(fifo).nExit, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    // The buffer is 10 bytes larger than the report, so one read would show any extra bytes that
    // were written.
    std::string strRead(strReport.size() + 10, '\0');
    const ssize_t nRead = ::read(nReader, strRead.data(), strRead.size());
    ::close(nReader);
    // A failed read returns -1, which becomes an empty string rather than a huge size_t.
    strRead.resize(static_cast<std::size_t>(std::max<ssize_t>(nRead, 0)));
    EXPECT_EQ(strRead, strReport);
#endif
}

TEST(CommandLine, ATerminalSeesControlCharactersEscaped)
{
    // A description that would set the terminal's title and clear its screen.
    CTempDataDir dir;
    dir.WriteBase("Nowak\r\n", "{meskie}\r\nJan\r\n{zenskie}\r\nAnna\r\n",
        "@ plec:m\r\nPrzemytnik\x1b]0;pwned\x07\x1b[2J z portu\r\n");
    // With one description and --count 1, the generated contact must carry the control bytes.
    const std::vector<std::string> args = { "generate", "--data", dir.Path().string(), "--count", "1" };
    const char* const pszRaw = "Przemytnik\x1b]0;pwned\x07\x1b[2J z portu";
    const char* const pszEscaped = "Przemytnik\\u001b]0;pwned\\u0007\\u001b[2J z portu";

    for (const char* pszFormat : { "text", "csv", "markdown" }) {
        SCOPED_TRACE(pszFormat);
        std::vector<std::string> formatArgs = args;
        formatArgs.insert(formatArgs.end(), { "--format", pszFormat });
        // The argv is built by hand because RunCli offers no way to mark the output as a terminal;
        // its pointers stay valid while formatArgs lives.
        std::vector<const char*> argv = { "merovil-cli" };
        for (const std::string& arg : formatArgs)
            argv.push_back(arg.c_str());
        std::ostringstream terminal;
        std::ostringstream err;
        EXPECT_EQ(CCommandLine::Run(static_cast<int>(argv.size()), argv.data(), terminal, err, true), 0);
        EXPECT_EQ(terminal.str().find('\x1b'), std::string::npos) << terminal.str();
        EXPECT_EQ(terminal.str().find('\x07'), std::string::npos);
        // Markdown is checked only for the absence of raw control bytes; its escaped form is not
        // pinned.
        if (std::string_view(pszFormat) != "markdown") {
            EXPECT_NE(terminal.str().find(pszEscaped), std::string::npos) << terminal.str();
            // Line ends stay line ends.
            EXPECT_NE(terminal.str().find("\r\n"), std::string::npos);
        }
    }

    // A pipe or a file gets the data's bytes.
    const CliRun piped = RunCli(args);
    EXPECT_NE(piped.strOut.find(pszRaw), std::string::npos) << piped.strOut;
    const std::filesystem::path file = dir.Path() / "report.txt";
    std::vector<std::string> fileArgs = args;
    fileArgs.insert(fileArgs.end(), { "--output", file.string() });
    EXPECT_EQ(RunCli(fileArgs).nExit, 0);
    EXPECT_NE(ReadFileBytes(file).find(pszRaw), std::string::npos);
}
