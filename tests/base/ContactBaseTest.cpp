/*
 * Tests for CContactBase, which loads surnames, first names and descriptions from the Nazw.frd,
 * Imiona.frd and Opis.frd files of a data directory. Each test builds a base with LoadBase, then
 * checks GetStats, GetDescription, GetFirstName and GetLoadFailure. The tests also check that a
 * failed load empties the base, that a reload replaces it, and that a load racing an editor's
 * saves sees one whole file. Most tests write their files into a CTempDataDir; the worked example
 * reads fixed files.
 */
#include "base/ContactBase.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
const std::string kWorkedDir = std::string(MEROVIL_TEST_DATA) + "/worked/";

// Copies the per-level description counts from slot 1 up to, but not including, slot 11. Every
// test compares the result with ten values, so slot 0 is left out.
std::vector<int> LevelCounts(const ContactBaseStats& stats)
{
    return std::vector<int>(stats.nLevelCount + 1, stats.nLevelCount + 11);
}

std::vector<std::string> Texts(const CContactBase& base)
{
    std::vector<std::string> texts;
    for (int i = 0; i < base.GetDescriptionCount(); ++i) {
        const ContactDescription& d = base.GetDescription(i);
        // Shows a two-text description as "male | female", so one vector comparison checks which
        // record the second text line joined.
        texts.push_back(d.pszText + std::string(d.pszFemaleText ? " | " + std::string(d.pszFemaleText) : ""));
    }
    return texts;
}
} // namespace

TEST(ContactBase, WorkedExample)
{
    CContactBase base;
    ASSERT_TRUE(base.LoadBase(kWorkedDir));
    ContactBaseStats stats;
    ASSERT_TRUE(base.GetStats(stats));
    // Bar is marked 'k' and is counted only as female; the mechanic is marked 'n' and is counted
    // for both sexes. That gives 1 male and 2 female descriptions out of 2.
    EXPECT_EQ(stats.nDescriptions, 2);
    EXPECT_EQ(stats.nMaleDescriptions, 1);
    EXPECT_EQ(stats.nFemaleDescriptions, 2);
    EXPECT_EQ(stats.nMaleNames, 2);
    EXPECT_EQ(stats.nFemaleNames, 2);
    EXPECT_EQ(stats.nSurnames, 3);
    EXPECT_EQ(LevelCounts(stats), (std::vector<int> { 1, 1, 2, 2, 2, 2, 1, 1, 1, 1 }));

    const ContactDescription& bar = base.GetDescription(0);
    EXPECT_EQ(bar.nLevelFrom, 3);
    EXPECT_EQ(bar.nLevelTo, 6);
    EXPECT_EQ(bar.cSex, 'k');
    EXPECT_EQ(bar.nChance, 50);
    EXPECT_EQ(bar.pszFemaleText, nullptr);
    const ContactDescription& mechanic = base.GetDescription(1);
    EXPECT_EQ(mechanic.cSex, 'n');
    ASSERT_NE(mechanic.pszFemaleText, nullptr);
    EXPECT_EQ(std::string(mechanic.pszFemaleText).substr(0, 11), "Mechaniczka");

    // The statistics text, byte for byte (Windows-1250, CR LF between lines).
    EXPECT_EQ(FormatStatsText(stats),
        "Opis\xF3w: 2\r\nOpis\xF3w M: 1\r\nOpis\xF3w K: 2\r\nImion M: 2\r\nImion K: 2\r\nNazwisk: 3");
}

// First names go into the male or female list by the section marker above them, and GetFirstName
// indexes each list from zero in file order.
TEST(ContactBase, NameSections)
{
    CTempDataDir dir;
    dir.WriteBase("Nowak\n",
        "Lost\n" // before any section: lost
        "{MESKIE}\nJan\n" // marker in any case
        "{meskie} # x\n" // marker with more on its line: unknown, stays male
        "Piotr\n"
        "{zenskie}\nAnna\n"
        "{dzieci}\nEwa\n" // unknown section keeps female
        "# comment\n\n"
        "{meskie}\nAdam\nJan\n", // sections repeat; duplicates stay
        "");
    CContactBase base;
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    ContactBaseStats stats;
    ASSERT_TRUE(base.GetStats(stats));
    // The male list is Jan, Piotr, Adam, Jan, so index 1 is Piotr and index 3 is the repeated Jan.
    // The female list is Anna, Ewa.
    EXPECT_EQ(stats.nMaleNames, 4);
    EXPECT_EQ(stats.nFemaleNames, 2);
    EXPECT_EQ(base.GetFirstName('m', 1), "Piotr");
    EXPECT_EQ(base.GetFirstName('m', 3), "Jan");
    EXPECT_EQ(base.GetFirstName('k', 1), "Ewa");
}

// Only an "@" header line starts a record. A record keeps at most two text lines, male then
// female, and a header with no text after it makes no record.
TEST(ContactBase, RecordStates)
{
    CTempDataDir dir;
    dir.WriteBase("", "",
        "orphan text before any header\n"
        "@ poziom:1-1\n@ poziom:2-2\n" // two headers: only the second counts
        "A\n# comment between\n\nA female\n" // comment and blank do not separate
        "third line ignored\nfourth too\n"
        "@ poziom:5-5\nB\n"
        "@ poziom:0-12\nC\n" // clamped each bound on its own: 1..10
        "@ poziom:7-3\nD\n" // fits no level
        "@ plec:m\nE\n"
        "@ poziom:15-12\nF\n@ poziom:-3--5\nG\n" // reversed beyond the levels: fit none either
        "@ poziom:4-4\n"); // header at the end: dropped
    CContactBase base;
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    EXPECT_EQ(Texts(base), (std::vector<std::string> { "A | A female", "B", "C", "D", "E", "F", "G" }));
    // The second of two consecutive headers sets the level range of A.
    EXPECT_EQ(base.GetDescription(0).nLevelFrom, 2);
    EXPECT_EQ(base.GetDescription(2).nLevelFrom, 1);
    EXPECT_EQ(base.GetDescription(2).nLevelTo, 10);
    EXPECT_EQ(base.GetDescription(3).nLevelFrom, 7);
    EXPECT_EQ(base.GetDescription(3).nLevelTo, 3);
    // Indices 5 and 6 are F and G, whose bounds stay reversed, so they fit no level.
    for (const int j : { 5, 6 })
        EXPECT_GT(base.GetDescription(j).nLevelFrom, base.GetDescription(j).nLevelTo) << j;

    ContactBaseStats stats;
    ASSERT_TRUE(base.GetStats(stats));
    // A (2), B (5), C (all), E (all); D, F and G nowhere.
    EXPECT_EQ(LevelCounts(stats), (std::vector<int> { 2, 3, 2, 2, 3, 2, 2, 2, 2, 2 }));
    EXPECT_EQ(stats.nDescriptions, 7);
    // E alone carries "plec:m", so it counts only as male. The other six count for both sexes,
    // giving 7 male and 6 female.
    EXPECT_EQ(stats.nMaleDescriptions, 7);
    EXPECT_EQ(stats.nFemaleDescriptions, 6);
}

// Files that hold only comments, blank lines or a lone control byte still load, with every count
// at zero.
TEST(ContactBase, CommentsOnlyLoadAsEmptyTables)
{
    CTempDataDir dir;
    dir.WriteBase("# none\n\n", "# none\n", "\x1A");
    CContactBase base;
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    ContactBaseStats stats;
    ASSERT_TRUE(base.GetStats(stats));
    EXPECT_EQ(stats.nDescriptions + stats.nSurnames + stats.nMaleNames + stats.nFemaleNames, 0);
    EXPECT_EQ(LevelCounts(stats), std::vector<int>(10, 0));
}

TEST(ContactBase, ReloadReplacesTheBase)
{
    CTempDataDir dir;
    // Bare "@" headers carry no level range, so One and Two count at every level.
    dir.WriteBase("A\nB\n", "{meskie}\nJan\n", "@\nOne\n@\nTwo\n");
    CContactBase base;
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    ContactBaseStats first;
    ASSERT_TRUE(base.GetStats(first));
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    ContactBaseStats again;
    ASSERT_TRUE(base.GetStats(again));
    EXPECT_EQ(LevelCounts(first), LevelCounts(again));
    // The second load of the same files gives 2 descriptions, not 4, so LoadBase replaces the old
    // data instead of adding to it.
    EXPECT_EQ(again.nDescriptions, 2);
    EXPECT_EQ(again.nSurnames, 2);

    dir.Write("Opis.frd", "@ poziom:3-3\nOnly\n");
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    ASSERT_TRUE(base.GetStats(again));
    EXPECT_EQ(again.nDescriptions, 1);
    // Level 3 sits at vector index 2 because LevelCounts starts at slot 1.
    EXPECT_EQ(LevelCounts(again), (std::vector<int> { 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST(ContactBase, FailedLoadsLeaveTheBaseEmpty)
{
    struct Case
    {
        const char* pszName;
        void (*prepare)(const CTempDataDir&);
        const char* pszFailedFile;
    };
    // Each case leaves one file unreadable. The names show the read order: Nazw.frd comes first
    // and stops the load when it fails, and Opis.frd comes after the others.
    const Case cases[] = {
        { "missing Opis.frd after the others were read",
            [](const CTempDataDir& d) {
                d.Write("Nazw.frd", "A\n");
                d.Write("Imiona.frd", "{meskie}\nJan\n");
            },
            "Opis.frd" },
        { "missing Nazw.frd: the others are not tried",
            [](const CTempDataDir& d) {
                d.Write("Imiona.frd", "");
                d.Write("Opis.frd", "");
            },
            "Nazw.frd" },
        { "Opis.frd is a directory",
            [](const CTempDataDir& d) {
                d.WriteBase("A\n", "", "");
                std::filesystem::remove(d.Path() / "Opis.frd");
                std::filesystem::create_directory(d.Path() / "Opis.frd");
            },
            "Opis.frd" },
#ifndef _WIN32 // no symbolic links for users
        { "Imiona.frd is a symlink loop",
            [](const CTempDataDir& d) {
                d.WriteBase("A\n", "", "");
                std::filesystem::remove(d.Path() / "Imiona.frd");
                // A link that points to itself can never be opened, so reading it fails.
                std::filesystem::create_symlink(d.Path() / "Imiona.frd", d.Path() / "Imiona.frd");
            },
            "Imiona.frd" },
#endif
    };
    for (const Case& c : cases) {
        CTempDataDir dir;
        c.prepare(dir);
        CContactBase base;
        ContactBaseStats stats;
        // A sentinel value that shows a failed GetStats writes nothing into its output.
        stats.nSurnames = 12345;
        EXPECT_FALSE(base.LoadBase(dir.Directory())) << c.pszName;
        EXPECT_FALSE(base.IsLoaded()) << c.pszName;
        EXPECT_FALSE(base.GetStats(stats)) << c.pszName;
        EXPECT_EQ(stats.nSurnames, 12345) << c.pszName; // untouched
        EXPECT_EQ(base.GetDescriptionCount(), 0) << c.pszName;
        const std::string strPath = base.GetLoadFailure().strPath;
        // The failure record names the file that could not be read, so only the end of its path is
        // compared.
        EXPECT_EQ(strPath.substr(strPath.size() - std::string(c.pszFailedFile).size()), c.pszFailedFile) << c.pszName;
        EXPECT_FALSE(base.GetLoadFailure().strReason.empty()) << c.pszName;
    }
}

TEST(ContactBase, FailedReloadEmptiesAReadyBase)
{
    CTempDataDir dir;
    // A second load that fails must clear the data the first load set up, not keep it.
    dir.WriteBase("A\n", "", "@\nX\n");
    CContactBase base;
    ASSERT_TRUE(base.LoadBase(dir.Directory()));
    std::filesystem::remove(dir.Path() / "Opis.frd");
    EXPECT_FALSE(base.LoadBase(dir.Directory()));
    ContactBaseStats stats;
    EXPECT_FALSE(base.GetStats(stats));
    EXPECT_FALSE(base.IsLoaded());
    EXPECT_EQ(base.GetDescriptionCount(), 0);
}

// Before any load, GetStats fails and leaves its output as it was.
TEST(ContactBase, GetStatsBeforeAnyLoad)
{
    CContactBase base;
    ContactBaseStats stats;
    stats.nDescriptions = 77;
    EXPECT_FALSE(base.GetStats(stats));
    EXPECT_EQ(stats.nDescriptions, 77);
}

TEST(ContactBase, AReloadWhileAnEditorSavesSeesOneWholeVersion)
{
    // An editor saves Opis.frd again and again, in the two ways editors save:
    // deleting the file and writing it anew, and truncating it and writing
    // into it. Every load must see one whole version, never a missing file or
    // an empty one.
    CTempDataDir dir;
    std::string strThree;
    std::string strFive;
    for (int i = 0; i < 5; ++i)
        (i < 3 ? strThree : strFive) += "@\r\nOpis numer " + std::to_string(i) + ".\r\n";
    strFive = strThree + strFive;
    dir.WriteBase("Nowak\r\n", "{meskie}\r\nJan\r\n{zenskie}\r\nAnna\r\n", strThree);
    const std::filesystem::path file = dir.Path() / "Opis.frd";

    std::atomic<bool> bDone = false;
    std::thread editor([&] {
        using namespace std::chrono_literals;
        for (int nSave = 0; nSave < 12; ++nSave) {
            std::this_thread::sleep_for(100ms);
            // Saves 0, 1, 4, 5, 8 and 9 delete the file before writing it; the other six truncate
            // it in place. The error_code keeps a refused delete from throwing.
            if (nSave % 4 < 2) {
                // Windows refuses to delete a file while a load has it open:
                // that save then rewrites it in place.
                std::error_code error;
                std::filesystem::remove(file, error);
                std::this_thread::sleep_for(1ms);
            }
            // Even-numbered saves write five records and odd-numbered ones write three, so any
            // other count means a load saw a half-written file.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << (nSave % 2 == 0 ? strFive : strThree);
        }
        bDone = true;
    });
    // Loads one after another for as long as the editor saves.
    int nLoads = 0;
    int nFailed = 0;
    int nTorn = 0;
    // Each pass builds a fresh base, and the loop stops once the editor thread sets bDone after
    // its twelfth save.
    for (; !bDone; ++nLoads) {
        CContactBase base;
        ContactBaseStats stats;
        if (!base.LoadBase(dir.Directory()) || !base.GetStats(stats))
            ++nFailed;
        else if (stats.nDescriptions != 3 && stats.nDescriptions != 5)
            ++nTorn;
    }
    editor.join();
    // Twelve saves 100 ms apart give the loop time for more than twelve loads, so several of them
    // overlap a save.
    EXPECT_GT(nLoads, 12);
    EXPECT_EQ(nFailed, 0);
    EXPECT_EQ(nTorn, 0);
}
