#include "base/DataLocation.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Rule = CDataLocation::Rule;

// The system's list separator: ':', or ';' on Windows.
const std::string kSeparator(1, FileSystem::ListSeparator());
#ifdef _WIN32
constexpr bool kIsWindows = true;
#else
constexpr bool kIsWindows = false;
#endif

// A tree of places that may hold a contact base, under one temporary folder:
// cwd/, home/, xdg-home/, dirs-a/, dirs-b/ and a prefix with bin/ and its data.
class DataLocation : public ::testing::Test
{
protected:
    CTempDataDir m_root;

    fs::path Path(const std::string& strRelative) const { return (m_root.Path() / strRelative).lexically_normal(); }

    // folder/Dane with the given data files in it (none: an empty Dane).
    void MakeBase(const fs::path& folder, std::vector<std::string> files = { "Opis.frd", "Imiona.frd", "Nazw.frd" })
    {
        fs::create_directories(folder / "Dane");
        for (const std::string& strFile : files)
            std::ofstream(folder / "Dane" / strFile) << "x\n";
    }

    fs::path InstalledData(const std::string& strPrefix) const
    {
        return (Path(strPrefix) / "bin" / CDataLocation::InstalledFromBin()).lexically_normal();
    }

    // Every variable set to its place in the tree, the program in prefix/bin.
    CDataLocation::Environment Everything() const
    {
        CDataLocation::Environment environment;
        environment.strXdgDataHome = Path("xdg-home").string();
        environment.strXdgDataDirs = Path("dirs-a").string() + kSeparator + Path("dirs-b").string();
        environment.strHome = Path("home").string();
        environment.workingDirectory = Path("cwd");
        environment.executable = Path("prefix/bin/merovil-cli");
        return environment;
    }

    static std::vector<fs::path> Folders(const std::vector<CDataLocation::Place>& places)
    {
        std::vector<fs::path> folders;
        for (const auto& place : places)
            folders.push_back(place.folder);
        return folders;
    }
};
} // namespace

TEST_F(DataLocation, EachRuleInItsTurn)
{
    // Every place holds a base; each case removes the ones before the rule it tests.
    struct Case
    {
        const char* pszName;
        std::vector<std::string> removed; // folders taken away before the search
        std::string strFound; // relative to the tree
        Rule rule;
    };
    const std::vector<Case> cases = {
        { "working directory first", {}, "cwd", Rule::WorkingDirectory },
        { "then the user's copy under XDG_DATA_HOME", { "cwd" }, "xdg-home/merovil", Rule::DataHome },
        { "then each XDG_DATA_DIRS folder in turn", { "cwd", "xdg-home" }, "dirs-a/merovil", Rule::DataDirs },
        { "the second XDG_DATA_DIRS folder", { "cwd", "xdg-home", "dirs-a" }, "dirs-b/merovil", Rule::DataDirs },
        { "last the program's own prefix", { "cwd", "xdg-home", "dirs-a", "dirs-b" }, "", Rule::Installed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        fs::remove_all(m_root.Path());
        for (const char* pszFolder : { "cwd", "xdg-home/merovil", "dirs-a/merovil", "dirs-b/merovil" })
            MakeBase(Path(pszFolder));
        MakeBase(InstalledData("prefix"));
        for (const std::string& strRemoved : c.removed)
            fs::remove_all(Path(strRemoved));

        const auto result = CDataLocation(Everything()).Find();
        ASSERT_TRUE(result.found);
        EXPECT_EQ(result.found->folder, c.strFound.empty() ? InstalledData("prefix") : Path(c.strFound));
        EXPECT_EQ(result.found->rule, c.rule);
        EXPECT_EQ(result.found->strRejected, "");
        EXPECT_EQ(result.tried.size(), c.removed.size() + 1);
        EXPECT_EQ(result.tried.back().folder, result.found->folder);
    }
}

TEST_F(DataLocation, DaneWithoutAnyDataFileIsPassedOverButADamagedBaseIsChosen)
{
    MakeBase(Path("xdg-home/merovil"));

    MakeBase(Path("cwd"), {}); // someone's own "Dane" folder
    auto result = CDataLocation(Everything()).Find();
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.found->rule, Rule::DataHome);
    EXPECT_EQ(result.tried.front().strRejected, "Dane holds none of Opis.frd, Imiona.frd, Nazw.frd");

    // One file of three: the loader will name the missing ones.
    MakeBase(Path("cwd"), { "Nazw.frd" });
    result = CDataLocation(Everything()).Find();
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.found->rule, Rule::WorkingDirectory);

    // A plain file named Dane is no folder.
    fs::remove_all(Path("cwd/Dane"));
    std::ofstream(Path("cwd/Dane")) << "x";
    result = CDataLocation(Everything()).Find();
    EXPECT_EQ(result.found->rule, Rule::DataHome);
    EXPECT_EQ(result.tried.front().strRejected, "no Dane folder");
}

TEST_F(DataLocation, DefaultsOfTheXdgVariables)
{
    MakeBase(Path("home/.local/share/merovil"));
    // Unset, empty and relative values all fall back to the defaults.
    for (const std::optional<std::string>& strValue :
        { std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("rel/share") }) {
        SCOPED_TRACE(strValue ? "'" + *strValue + "'" : "unset");
        auto environment = Everything();
        environment.strXdgDataHome = strValue;
        environment.strXdgDataDirs = strValue;
#ifdef _WIN32
        // %LOCALAPPDATA% and %ProgramData% there: one of the tree's instead.
        environment.strDefaultDataDirs = Path("programdata").string();
        const fs::path firstDefault = Path("programdata/merovil");
#else
        const fs::path firstDefault = "/usr/local/share/merovil";
#endif
        CDataLocation location(environment);
        EXPECT_EQ(location.UserFolder(), Path("home/.local/share/merovil"));
        const auto found = location.Find().found;
        ASSERT_TRUE(found);
        EXPECT_EQ(found->folder, Path("home/.local/share/merovil"));
        EXPECT_EQ(found->rule, Rule::DataHome);

        // With no user copy the search goes on to the system's data folders.
        fs::rename(Path("home"), Path("home-away"));
        const auto tried = location.Find().tried;
        fs::rename(Path("home-away"), Path("home"));
        ASSERT_GE(tried.size(), 3u);
        EXPECT_EQ(tried[2].folder, firstDefault);
        EXPECT_EQ(tried[2].rule, Rule::DataDirs);
        if (!kIsWindows && (!strValue || strValue->empty())) {
            // Unless the machine has Merovil installed in /usr/local.
            if (tried.size() > 3) {
                EXPECT_EQ(tried[3].folder, fs::path("/usr/share/merovil"));
                EXPECT_EQ(tried[3].rule, Rule::DataDirs);
            }
        }
    }

    // Neither variable nor HOME: the rule has nothing to look at.
    auto environment = Everything();
    environment.strXdgDataHome.reset();
    environment.strHome.reset();
    CDataLocation location(environment);
    EXPECT_EQ(location.UserFolder(), fs::path());
    const auto tried = location.Find().tried;
    ASSERT_GE(tried.size(), 2u);
    EXPECT_EQ(tried[1].rule, Rule::DataHome);
    EXPECT_EQ(tried[1].folder, fs::path());
    EXPECT_EQ(tried[1].strRejected, "neither $XDG_DATA_HOME nor $HOME is set");
}

TEST_F(DataLocation, MovedPrefixFindsItsOwnData)
{
    MakeBase(InstalledData("first"));
    auto environment = Everything();
    environment.executable = Path("first/bin/merovil");
    ASSERT_EQ(CDataLocation(environment).Find().found->folder, InstalledData("first"));

    // The same tree under another name, the old one gone.
    fs::create_directories(Path("moved"));
    fs::rename(Path("first"), Path("moved/elsewhere"));
    environment.executable = Path("moved/elsewhere/bin/merovil");
    const auto result = CDataLocation(environment).Find();
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.found->folder, InstalledData("moved/elsewhere"));
    EXPECT_EQ(result.found->rule, Rule::Installed);
}

TEST_F(DataLocation, NothingFoundListsEveryPlaceOnce)
{
    auto environment = Everything();
    // The prefix's share folder is also on XDG_DATA_DIRS, written differently,
    // and dirs-a comes twice: each folder is looked at once, under its first rule.
    // On Windows the installed base lies in bin/ itself, which no XDG folder's
    // merovil/ can be: there only dirs-a comes twice.
    environment.strXdgDataDirs = Path("dirs-a").string() + "/" + kSeparator + kSeparator + Path("dirs-a").string()
        + (kIsWindows ? "" : kSeparator + (InstalledData("prefix").parent_path() / ".").string());
    const auto result = CDataLocation(environment).Find();
    EXPECT_FALSE(result.found);
    const std::vector<fs::path> expected
        = { Path("cwd"), Path("xdg-home/merovil"), Path("dirs-a/merovil"), InstalledData("prefix") };
    EXPECT_EQ(Folders(result.tried), expected);
    EXPECT_EQ(result.tried.back().rule, kIsWindows ? Rule::Installed : Rule::DataDirs);
    for (const auto& place : result.tried)
        EXPECT_EQ(place.strRejected, "no Dane folder");

    // An unknown program path leaves the last rule nothing to look at.
    environment.executable.clear();
    environment.strXdgDataDirs = "/nonexistent-merovil-test";
    const auto unknown = CDataLocation(environment).Find();
    ASSERT_FALSE(unknown.found);
    EXPECT_EQ(unknown.tried.back().rule, Rule::Installed);
    EXPECT_EQ(unknown.tried.back().folder, fs::path());
}

TEST_F(DataLocation, InstalledSearchSkipsTheWorkingDirectoryAndTheUserCopy)
{
    MakeBase(Path("cwd"));
    MakeBase(Path("xdg-home/merovil"));
    MakeBase(InstalledData("prefix"));
    const auto result = CDataLocation(Everything()).FindInstalled();
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.found->folder, InstalledData("prefix"));
    const std::vector<fs::path> expected = { Path("dirs-a/merovil"), Path("dirs-b/merovil"), InstalledData("prefix") };
    EXPECT_EQ(Folders(result.tried), expected);
}
