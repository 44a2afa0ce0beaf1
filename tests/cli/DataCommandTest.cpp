/*
 * Tests where merovil-cli looks for its contact base and how it copies an installed base for
 * editing. The DataCommand fixture builds, under one temporary folder, a home, a system data
 * folder with a read-only base and manual, a working directory and an executable path. It runs
 * CDataCommand with that CDataLocation::Environment instead of the process's own. This lets the
 * search order be checked: working directory, then $XDG_DATA_HOME, then $XDG_DATA_DIRS, then the
 * installed prefix. Copy tests cover refusal to overwrite, incomplete sources, copies made at
 * once, copies ended by a signal and leftover staging folders. The last test runs the real command
 * line in a changed working directory.
 */
#include "CliTestSupport.h"

#include "cli/DataCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{
// A user's home and a system data folder with an installed contact base,
// under one temporary folder; the working directory holds no Dane.
class DataCommand : public ::testing::Test
{
protected:
    CTempDataDir m_root;

    // Paths are normalised so they equal, as strings, the paths the command prints.
    fs::path Path(const std::string& strRelative) const { return (m_root.Path() / strRelative).lexically_normal(); }

    // Only files get read-only permissions, as a package installs them; folders keep theirs, so
    // tests can still change what a folder holds.
    void SetUp() override
    {
        fs::create_directories(Path("cwd"));
        fs::create_directories(Path("system/merovil/Dane"));
        WriteFile(Path("system/merovil/Dane/Opis.frd"), "@ poziom:1-10\nOpis\n");
        WriteFile(Path("system/merovil/Dane/Imiona.frd"), "{meskie}\nJan\n");
        WriteFile(Path("system/merovil/Dane/Nazw.frd"), "Nowak\n");
        WriteFile(Path("system/merovil/opis.html"), "<html>manual</html>\n");
        // As a package installs them: nobody may write.
        for (const auto& entry : fs::recursive_directory_iterator(Path("system")))
            if (entry.is_regular_file())
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    // The temporary ofstream writes, flushes and closes within this statement, and binary mode
    // keeps the bytes exactly as given.
    static void WriteFile(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Dane of the installed prefix, as the build places it beside bin/ (share/merovil, or bin/ itself on Windows).
    fs::path InstalledDane() const
    {
        // InstalledFromBin gives the relative step from bin/ to the installed data folder, so the
        // expected path follows whichever layout the build chose.
        return (Path("prefix/bin") / CDataLocation::InstalledFromBin() / "Dane").lexically_normal();
    }

    // The installed files are read-only, which on Windows also keeps them from being deleted.
    static void RemoveAll(const fs::path& path)
    {
        for (const auto& entry : fs::recursive_directory_iterator(path))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(path);
    }

    // The executable lies in prefix/bin, from which the last search place, InstalledDane, is
    // derived.
    CDataLocation::Environment Environment() const
    {
        CDataLocation::Environment environment;
        environment.strXdgDataHome = Path("home/.local/share").string();
        environment.strXdgDataDirs = Path("system").string();
        environment.strHome = Path("home").string();
        environment.workingDirectory = Path("cwd");
        environment.executable = Path("prefix/bin/merovil-cli");
        return environment;
    }

    // Runs CDataCommand directly rather than through RunCli, so the fixture's environment replaces
    // the process's own; a relative strData is resolved against the fixture's working directory,
    // as the cwd case shows.
    CliRun Run(bool bCopy, const std::string& strData = std::string()) const
    {
        CDataCommand command;
        command.m_bCopy = bCopy;
        command.m_strData = strData;
        command.m_environment = Environment();
        std::ostringstream out;
        std::ostringstream err;
        CliRun run;
        run.nExit = command.Run(out, err);
        run.strOut = out.str();
        run.strErr = err.str();
        return run;
    }
};
} // namespace

// Without --data the first place holding a base wins. The output names it, the rule that found it
// and each earlier place passed over with its reason. A relative --data is taken from the
// environment's working directory, so cwd means cwd/cwd, which fails until it is created.
TEST_F(DataCommand, NamesTheFolderInUseAndTheRule)
{
    CliRun run = Run(false);
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strErr, "");
    EXPECT_EQ(run.strOut,
        Path("system/merovil/Dane").string() + "\n  found: merovil/Dane under a folder of $XDG_DATA_DIRS\n"
            + "  passed over:\n    " + Path("cwd/Dane").string() + ": no Dane folder\n    "
            + Path("home/.local/share/merovil/Dane").string() + ": no Dane folder\n");

    run = Run(false, "cwd");
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strErr, "merovil-cli: --data cwd: no such folder\n");
    fs::create_directories(Path("cwd/cwd"));
    run = Run(false, "cwd");
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, Path("cwd/cwd").string() + "\n  given with --data\n");
}

// When no place has a base, the error lists every place tried in search order, each with its
// reason, then points to --data.
TEST_F(DataCommand, NamesEveryPlaceTriedWhenNoBaseIsFound)
{
    RemoveAll(Path("system/merovil/Dane"));
    const CliRun run = Run(false);
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strOut, "");
    EXPECT_EQ(run.strErr,
        "merovil-cli: no contact base found (a Dane folder with Opis.frd, Imiona.frd and Nazw.frd); looked in:\n  "
            + Path("cwd/Dane").string() + ": no Dane folder\n  " + Path("home/.local/share/merovil/Dane").string()
            + ": no Dane folder\n  " + Path("system/merovil/Dane").string() + ": no Dane folder\n  "
            + InstalledDane().string() + ": no Dane folder\nmerovil-cli: give one with --data DIR\n");
}

// With the whole system folder gone, the plain search and the copy both name the system and
// installed places. Only the plain search also names the working directory.
TEST_F(DataCommand, NothingFoundNamesEveryPlaceTried)
{
    RemoveAll(Path("system"));
    for (const bool bCopy : { false, true }) {
        const CliRun run = Run(bCopy);
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strOut, "");
        for (const fs::path& place : { Path("system/merovil/Dane"), InstalledDane() })
            EXPECT_NE(run.strErr.find(place.string() + ": no Dane folder\n"), std::string::npos) << run.strErr;
        // The copy is of an installed base only: no user copy or working directory in its list.
        EXPECT_EQ(run.strErr.find(Path("cwd/Dane").string()) != std::string::npos, !bCopy) << run.strErr;
    }
}

// The copy goes under $XDG_DATA_HOME/merovil and includes the manual beside Dane. Every copied
// file is writable by its owner even though the sources are read-only.
TEST_F(DataCommand, CopyMakesAnEditableCopyOfTheInstalledBase)
{
    const CliRun run = Run(true);
    EXPECT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(run.strErr, "");
    const fs::path copy = Path("home/.local/share/merovil");
    EXPECT_NE(run.strOut.find((copy / "Dane").string() + "\n"), std::string::npos) << run.strOut;
    for (const char* pszFile : { "Dane/Opis.frd", "Dane/Imiona.frd", "Dane/Nazw.frd", "opis.html" }) {
        SCOPED_TRACE(pszFile);
        EXPECT_EQ(ReadFileBytes(copy / pszFile), ReadFileBytes(Path("system/merovil") / pszFile));
        EXPECT_NE(fs::status(copy / pszFile).permissions() & fs::perms::owner_write, fs::perms::none);
    }
    // Nothing else: no staging folder left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(copy), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(copy / "Dane"), fs::directory_iterator()), 3);

    // The copy is what the search now finds.
    const CliRun shown = Run(false);
    EXPECT_TRUE(shown.strOut.starts_with((copy / "Dane").string() + "\n  found: merovil/Dane under $XDG_DATA_HOME"))
        << shown.strOut;
}

// A second copy refuses while Dane exists and leaves the edited file alone. Once Dane is removed,
// a copy proceeds but keeps the existing opis.html.
TEST_F(DataCommand, CopyNeverOverwrites)
{
    const fs::path copy = Path("home/.local/share/merovil");
    ASSERT_EQ(Run(true).nExit, 0);
    WriteFile(copy / "Dane/Opis.frd", "edited\n");
    WriteFile(copy / "opis.html", "edited\n");

    const CliRun again = Run(true);
    EXPECT_EQ(again.nExit, 1);
    EXPECT_EQ(again.strOut, "");
    EXPECT_EQ(again.strErr,
        "merovil-cli: " + (copy / "Dane").string()
            + " already exists; nothing copied (rename or remove it to copy again)\n");
    EXPECT_EQ(ReadFileBytes(copy / "Dane/Opis.frd"), "edited\n");

    // A manual of the user's own stays when the base is copied anew.
    fs::remove_all(copy / "Dane");
    const CliRun fresh = Run(true);
    EXPECT_EQ(fresh.nExit, 0) << fresh.strErr;
    EXPECT_NE(fresh.strOut.find("Kept the manual already in " + (copy / "opis.html").string()), std::string::npos);
    EXPECT_EQ(ReadFileBytes(copy / "opis.html"), "edited\n");
    EXPECT_EQ(ReadFileBytes(copy / "Dane/Opis.frd"), "@ poziom:1-10\nOpis\n");
}

// A source lacking Nazw.frd fails before anything lands in the target. With the file added the
// copy succeeds, and since the source has no opis.html beside its Dane, no manual is made and the
// output says so.
TEST_F(DataCommand, CopyOfAnIncompleteBaseLeavesNothingBehind)
{
    // --data names the base to copy; this one lacks a file.
    fs::create_directories(Path("cwd/mine/Dane"));
    WriteFile(Path("cwd/mine/Dane/Opis.frd"), "@\nOpis\n");
    WriteFile(Path("cwd/mine/Dane/Imiona.frd"), "{zenskie}\nEwa\n");
    const CliRun run = Run(true, "mine/Dane");
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.strErr.find("merovil-cli: cannot copy " + Path("cwd/mine/Dane/Nazw.frd").string()), std::string::npos)
        << run.strErr;
    const fs::path copy = Path("home/.local/share/merovil");
    // is_empty needs the merovil folder to exist, so the failed copy did create it but left it
    // empty.
    EXPECT_TRUE(fs::is_empty(copy));

    // Complete, it is copied, without a manual where it has none.
    WriteFile(Path("cwd/mine/Dane/Nazw.frd"), "Lis\n");
    const CliRun complete = Run(true, "mine/Dane");
    EXPECT_EQ(complete.nExit, 0) << complete.strErr;
    EXPECT_EQ(ReadFileBytes(copy / "Dane/Imiona.frd"), "{zenskie}\nEwa\n");
    EXPECT_FALSE(fs::exists(copy / "opis.html"));
    EXPECT_NE(complete.strOut.find("No manual beside"), std::string::npos);
}

// Unlike an incomplete base named with --data, a damaged installed base is still copied: the files
// present land in the copy and the error, exit 1, names the one missing.
TEST_F(DataCommand, CopyOfADamagedInstallNamesTheMissingFile)
{
    // Installed read-only, which on Windows also keeps a file from being deleted.
    fs::permissions(Path("system/merovil/Dane"), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(Path("system/merovil/Dane/Imiona.frd"), fs::perms::owner_write, fs::perm_options::add);
    fs::remove(Path("system/merovil/Dane/Imiona.frd"));
    const CliRun run = Run(true);
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strErr,
        "merovil-cli: the installed contact base has no " + Path("system/merovil/Dane/Imiona.frd").string()
            + ": the copy lacks it too; add one before the copy can be used\n");
    const fs::path copy = Path("home/.local/share/merovil/Dane");
    EXPECT_EQ(ReadFileBytes(copy / "Opis.frd"), "@ poziom:1-10\nOpis\n");
    EXPECT_EQ(ReadFileBytes(copy / "Nazw.frd"), "Nowak\n");
    EXPECT_FALSE(fs::exists(copy / "Imiona.frd"));
}

// Eight threads copy at once. Exactly one may succeed and every other must get the already-exists
// message, so only one copy can take Dane and none leaves a staging folder.
TEST_F(DataCommand, CopiesMadeAtOnceLeaveOneCopyAndSayWhy)
{
    std::vector<CliRun> runs(8);
    std::vector<std::thread> threads;
    for (CliRun& run : runs)
        threads.emplace_back([&run, this] { run = Run(true); });
    for (std::thread& thread : threads)
        thread.join();
    const fs::path copy = Path("home/.local/share/merovil");
    int nCopied = 0;
    for (const CliRun& run : runs) {
        if (run.nExit == 0) {
            ++nCopied;
            continue;
        }
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strErr,
            "merovil-cli: " + (copy / "Dane").string()
                + " already exists; nothing copied (rename or remove it to copy again)\n");
    }
    EXPECT_EQ(nCopied, 1);
    // No staging folder is left: only Dane and the manual.
    EXPECT_EQ(std::distance(fs::directory_iterator(copy), fs::directory_iterator()), 2);
}

// A signal that ends the copy half-way, here the one the file size limit
// sends, takes with it what the copy made: no hidden staging folder and no
// half a manual, which the next copy would keep as the user's own.
TEST_F(DataCommand, ACopyEndedByASignalLeavesNothingBehind)
{
#ifdef _WIN32
    GTEST_SKIP() << "no file size limit or fork on Windows";
#else
    // bDaneCopied says whether Dane is already in place when the signal ends the copy. With a
    // large manual, Dane survives but no opis.html does.
    const struct
    {
        const char* pszCase;
        const char* pszLargeFile; // beyond the limit
        bool bDaneCopied;
    } cases[] = {
        { "in a data file", "system/merovil/Dane/Nazw.frd", false },
        { "in the manual", "system/merovil/opis.html", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const fs::path large = Path(c.pszLargeFile);
        fs::permissions(large, fs::perms::owner_write, fs::perm_options::add);
        // 64 KiB is four times the 16 KiB limit set in the child, so copying this file exceeds it.
        WriteFile(large, std::string(64 * 1024, 'x'));
        const pid_t nChild = ::fork();
        // The child restores the default action for SIGXFSZ, which ends the process. If the signal
        // were ignored, the write would only fail instead.
        if (nChild == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit { 16 * 1024, 16 * 1024 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // If the copy finishes without the signal, _exit(0) ends the child without running
            // destructors or the test framework's teardown in it.
            Run(true);
            ::_exit(0);
        }
        int nStatus = 0;
        ASSERT_EQ(::waitpid(nChild, &nStatus, 0), nChild);
        // Only a death by SIGXFSZ passes; a normal exit means the limit was never reached.
        EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGXFSZ) << "status " << nStatus;
        const fs::path copy = Path("home/.local/share/merovil");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(copy))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, c.bDaneCopied ? std::vector<std::string> { "Dane" } : std::vector<std::string>());
        // Each case removes the copy and shrinks the file again, so the next case starts from
        // SetUp's state apart from this file's added write permission.
        fs::remove_all(copy);
        WriteFile(large, "small again\n");
    }
#endif
}

// A staging folder that outlived its copy (SIGKILL, a power cut) is removed
// by the next copy, which says so; one that another copy is filling is not,
// as the copies made at once show.
TEST_F(DataCommand, TheNextCopyRemovesAStagingFolderLeftBehind)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows cannot lock a folder: a staging folder cannot be told from one in use";
#else
    // A hidden .Dane- folder with a random-looking suffix counts as a leftover. It is removed and
    // reported on the first output line, while a folder whose name a copy would not give stays.
    const fs::path copy = Path("home/.local/share/merovil");
    fs::create_directories(copy / ".Dane-a1B2c3");
    WriteFile(copy / ".Dane-a1B2c3" / "Opis.frd", "half");
    fs::create_directories(copy / ".Dane-notes"); // not a name a copy gives
    const CliRun run = Run(true);
    EXPECT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_TRUE(run.strOut.starts_with("Removed " + (copy / ".Dane-a1B2c3").string() + ", left by a copy cut short\n"))
        << run.strOut;
    EXPECT_FALSE(fs::exists(copy / ".Dane-a1B2c3"));
    EXPECT_TRUE(fs::is_directory(copy / ".Dane-notes"));
    EXPECT_EQ(ReadFileBytes(copy / "Dane/Opis.frd"), "@ poziom:1-10\nOpis\n");
#endif
}

// With no XDG_DATA_HOME and a relative HOME, the copy refuses with exit 1 rather than writing
// under the working directory, and cwd/home is never created.
TEST_F(DataCommand, ARelativeHomeIsNoPlaceToCopyTo)
{
    CDataCommand command;
    command.m_bCopy = true;
    command.m_environment = Environment();
    command.m_environment.strXdgDataHome.reset();
    command.m_environment.strHome = "home";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(command.Run(out, err), 1);
    EXPECT_EQ(err.str(),
        "merovil-cli: nowhere to copy to: $HOME is a relative path (home) and $XDG_DATA_HOME gives no absolute one\n");
    EXPECT_FALSE(fs::exists(Path("cwd/home")));
}

// Without --data the real search uses the process's working directory, so the test moves into a
// folder holding Dane. It restores the directory before any assertion, and stats must then print
// what an explicit --data run prints.
TEST(CommandLineData, CommandsWithoutDataUseTheSearch)
{
    // The process's own working directory with a Dane in it: rule 1.
    CTempDataDir dir;
    fs::create_directories(dir.Path() / "Dane");
    for (const char* pszFile : { "Opis.frd", "Imiona.frd", "Nazw.frd" })
        fs::copy_file(fs::path(DataDir("worked")) / pszFile, dir.Path() / "Dane" / pszFile);
    const fs::path previous = fs::current_path();
    fs::current_path(dir.Path());
    const CliRun stats = RunCli({ "stats" });
    const CliRun data = RunCli({ "data" });
    fs::current_path(previous);

    EXPECT_EQ(stats.nExit, 0) << stats.strErr;
    EXPECT_EQ(stats.strOut, RunCli({ "stats", "--data", DataDir("worked") }).strOut);
    EXPECT_TRUE(data.strOut.starts_with((dir.Path() / "Dane").string()
        + "\n  found: Dane in the working "
          "directory\n"))
        << data.strOut;
}
