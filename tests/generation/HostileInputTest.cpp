/*
 * Drives the generator and the data checker with extreme parameters and hostile data files. The
 * cases are non-finite and huge curve values, extreme counts, 10 MiB lines, a million tiny lines,
 * and files that cannot be read. Helpers check that contacts keep both levels in 1..10 and never
 * repeat a stored text. They also check that a failed load leaves an unloaded generator, untouched
 * statistics, a named file with a reason, and exactly one checker failure on the same path. Death
 * tests load in a child process under an RLIMIT_AS cap derived from current usage and report the
 * outcome by exit code.
 */
#include "support/GenerateReport.h"
#include "support/TempDataDir.h"

#include "base/DataChecker.h"
#include "generation/ContactGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The count passed in caps the size; a negative count allows no contacts at all.
void ExpectSaneContacts(const std::vector<GeneratedContact>& contacts, int nCount)
{
    EXPECT_LE(contacts.size(), static_cast<std::size_t>(std::max(nCount, 0)));
    std::set<const char*> texts;
    for (const GeneratedContact& contact : contacts) {
        EXPECT_GE(contact.nSpecialAbility, 1);
        EXPECT_LE(contact.nSpecialAbility, 10);
        EXPECT_GE(contact.nReliability, 1);
        EXPECT_LE(contact.nReliability, 10);
        // Texts are compared by address, so this catches the same stored description being handed
        // out twice.
        EXPECT_TRUE(texts.insert(contact.svText.data()).second) << "a description came twice";
    }
}

// A failed load, as designed: -1, an empty base, and the file named.
void ExpectFailedLoad(const std::string& strDir, const char* pszFile)
{
    // A fresh generator on each call, so no earlier base can mask a failure.
    CContactGenerator generator;
    ASSERT_FALSE(generator.LoadBase(strDir));
    EXPECT_FALSE(generator.IsLoaded());
    ContactBaseStats stats;
    // Preset so that any write by the failing GetStats would show.
    stats.nSurnames = 77;
    EXPECT_FALSE(generator.GetStats(stats));
    EXPECT_EQ(stats.nSurnames, 77);
    EXPECT_EQ(generator.GetLoadFailure().strPath, strDir + pszFile);
    EXPECT_STREQ(DataFileName(generator.GetLoadFailure().file), pszFile);
    EXPECT_FALSE(generator.GetLoadFailure().strReason.empty());
    ContactList list;
    // Two leftover entries that the failing Generate must clear.
    list.contacts.resize(2);
    EXPECT_FALSE(generator.Generate(3, list));
    EXPECT_TRUE(list.contacts.empty());

    // The checker must report exactly one failure, on the same path as the load.
    const DataCheckResult check = CDataChecker::Check(strDir.c_str());
    ASSERT_EQ(check.failures.size(), 1u);
    EXPECT_EQ(check.failures[0].strPath, strDir + pszFile);
}

void WriteValidNamesAndSurnames(const CTempDataDir& dir)
{
    // Valid surname and first-name files; each test decides what Opis.frd is.
    dir.Write("Nazw.frd", "Nowak\n");
    dir.Write("Imiona.frd", "{meskie}\nJan\n{zenskie}\nAnna\n");
}
} // namespace

TEST(HostileInput, CurvesOfAnyDoublesEndAndStayInRange)
{
    // Each row holds three values for the special curve, then three for the reliability curve,
    // passed in that order to SetParams.
    const double cases[][6] = {
        { kNaN, kNaN, kNaN, kNaN, kNaN, kNaN },
        { kInf, -kInf, 2, -kInf, kInf, 2 },
        { -kInf, kInf, kInf, 1, 10, -kInf },
        { 1e308, -1e308, 1e308, -1e308, 1e308, -1e308 },
        { 1, 10, 1e-300, 1, 10, -1e-300 },
        { 1, 10, 1e308, 1, 10, -1e308 },
        { kNaN, 10, 2, 1, kNaN, 2 },
        { 5, 5, 0, 5, 5, 0 },
        { 10, 1, 2, 10, 1, 2 }, // start above end: falling curves
        { 4.9, 5.1, 1e-300, 1, 10, 2 },
    };
    CContactGenerator generator;
    // File names are appended to the directory directly, so a separator is added.
    ASSERT_TRUE(generator.LoadBase(DataDir("export") + "/"));
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c[0] << "," << c[1] << "," << c[2] << " / " << c[3] << "," << c[4] << "," << c[5]);
        for (const int bUseChances : { 0, 1 }) {
            generator.SetParams(bUseChances != 0, { c[0], c[1], c[2] }, { c[3], c[4], c[5] });
            ContactList list;
            // Every row must still generate with chances on and off, keep levels in 1..10 and give
            // a non-empty report.
            EXPECT_TRUE(generator.Generate(20, list));
            ExpectSaneContacts(list.contacts, 20);
            EXPECT_FALSE(GenerateReport(generator, 20).empty());
        }
    }
}

TEST(HostileInput, ExtremeCountsEnd)
{
    CContactGenerator generator;
    ASSERT_TRUE(generator.LoadBase(DataDir("export") + "/"));
    generator.SetParams(true, {}, {});
    for (const int nCount : { INT_MAX, INT_MAX - 1, 0, -1, INT_MIN }) {
        SCOPED_TRACE(nCount);
        const std::vector<GeneratedContact> contacts = GenerateContacts(generator, nCount);
        ExpectSaneContacts(contacts, nCount);
        // The export base yields ten contacts for any positive count. So only positive counts end
        // with the shortage note, and the others give no contacts.
        EXPECT_EQ(contacts.size(), nCount > 0 ? 10u : 0u);
        const std::string report = GenerateReport(generator, nCount);
        EXPECT_EQ(report.ends_with("ZABRAK\xA3O OPIS\xD3W!!!"), nCount > 0);
    }
}

TEST(HostileInput, TenMegabyteLines)
{
    CTempDataDir dir;
    const std::string huge(10u << 20, 'a');
    dir.Write("Nazw.frd", huge); // no line end at all
    dir.Write("Imiona.frd", "{meskie}\r\n" + huge + "\r\n{zenskie}\r\nAnna\r\n");
    // The poziom tag comes after 10 MiB of header text, and the text line is just as long.
    dir.Write("Opis.frd", "@ " + huge + " poziom:2-3\r\n" + huge + "\r\n");
    CContactGenerator generator;
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    ContactBaseStats stats;
    ASSERT_TRUE(generator.GetStats(stats));
    EXPECT_EQ(stats.nSurnames, 1);
    EXPECT_EQ(stats.nDescriptions, 1);
    // nLevelCount is indexed by level: the record at poziom:2-3 counts at 2 but not at 4.
    EXPECT_EQ(stats.nLevelCount[2], 1); // the tag far into the line is still found
    EXPECT_EQ(stats.nLevelCount[4], 0);
    // The surname file has no line end at all, yet its whole 10 MiB is kept as one surname.
    EXPECT_EQ(generator.GetBase().GetSurname(0).size(), huge.size());
    generator.SetParams(false, {}, {});
    // The first name and the text are each 10 MiB, so the one-entry report exceeds 20 MiB.
    EXPECT_GT(GenerateReport(generator, 1).size(), 2 * huge.size());

    const DataCheckResult check = CDataChecker::Check(dir.Directory().c_str());
    // Long lines alone are no failure for the checker.
    EXPECT_TRUE(check.failures.empty());
    for (const DataFinding& finding : check.findings)
        EXPECT_LT(finding.strMessage.size(), 200u); // quotes are cut, a finding stays one short line
}

TEST(HostileInput, AMillionOneCharacterLines)
{
    CTempDataDir dir;
    std::string lines;
    for (int i = 0; i < 1'000'000; ++i)
        lines += i % 2 == 0 ? "@\n" : "x\n";
    std::string letters;
    for (int i = 0; i < 1'000'000; ++i)
        letters += static_cast<char>('a' + i % 26) + std::string("\n");
    dir.Write("Nazw.frd", letters);
    dir.Write("Imiona.frd", "{meskie}\n" + letters);
    dir.Write("Opis.frd", lines);
    CContactGenerator generator;
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    ContactBaseStats stats;
    ASSERT_TRUE(generator.GetStats(stats));
    EXPECT_EQ(stats.nSurnames, 1'000'000);
    EXPECT_EQ(stats.nMaleNames, 1'000'000);
    EXPECT_EQ(stats.nFemaleNames, 0);
    EXPECT_EQ(stats.nDescriptions, 500'000);
    // All the untagged records are counted at level 7.
    EXPECT_EQ(stats.nLevelCount[7], 500'000);
    generator.SetParams(true, {}, {});
    const std::vector<GeneratedContact> contacts = GenerateContacts(generator, 2000);
    EXPECT_EQ(contacts.size(), 2000u);
    ExpectSaneContacts(contacts, 2000);

    const DataCheckResult check = CDataChecker::Check(dir.Directory().c_str());
    // A flood of one mistake is listed 100 times, then counted in one line.
    std::vector<const DataFinding*> duplicates;
    // Every record after the first repeats "x", so there are 499999 duplicates: 100 are listed and
    // the 101st finding is the summary.
    for (const DataFinding& finding : check.findings)
        if (finding.kind == DataFindingKind::DuplicateDescription)
            duplicates.push_back(&finding);
    ASSERT_EQ(duplicates.size(), 101u);
    EXPECT_EQ(duplicates[100]->nLine, 2 * 101 + 2);
    // The 499999 duplicates less the 100 listed leave 499899.
    EXPECT_EQ(duplicates[100]->strMessage, "and 499899 more findings like the ones above, not listed");
    // The whole list stays short despite the flood.
    EXPECT_LT(check.findings.size(), 500u);
}

TEST(HostileInput, FilesThatCannotBeReadFailTheLoad)
{
    {
        SCOPED_TRACE("Opis.frd is a directory");
        CTempDataDir dir;
        WriteValidNamesAndSurnames(dir);
        // A directory stands where Opis.frd should be, so it cannot be read as a file.
        std::filesystem::create_directory(dir.Path() / "Opis.frd");
        ExpectFailedLoad(dir.Directory(), "Opis.frd");
    }
#ifndef _WIN32 // no symbolic links for users, sparse files by truncate or FIFOs in the file system
    {
        SCOPED_TRACE("a symbolic link loop");
        CTempDataDir dir;
        WriteValidNamesAndSurnames(dir);
        // The link points at its own name, so resolving it loops.
        std::filesystem::create_symlink("Opis.frd", dir.Path() / "Opis.frd");
        ExpectFailedLoad(dir.Directory(), "Opis.frd");
    }
    {
        SCOPED_TRACE("a dangling symbolic link");
        CTempDataDir dir;
        WriteValidNamesAndSurnames(dir);
        dir.Write("Opis.frd", "@\nx\n");
        std::filesystem::remove(dir.Path() / "Nazw.frd");
        // Nazw.frd is replaced by a link to a name that does not exist.
        std::filesystem::create_symlink("nowhere", dir.Path() / "Nazw.frd");
        ExpectFailedLoad(dir.Directory(), "Nazw.frd");
    }
    {
        // Refused before anything is allocated or read: it would not fit in
        // memory, and its size already tells so.
        SCOPED_TRACE("a 64 GiB sparse file");
        CTempDataDir dir;
        WriteValidNamesAndSurnames(dir);
        dir.Write("Opis.frd", "@\nx\n");
        // truncate extends the file to 64 GiB without writing any data.
        ASSERT_EQ(::truncate((dir.Directory() + "Nazw.frd").c_str(), off_t { 64 } << 30), 0);
        ExpectFailedLoad(dir.Directory(), "Nazw.frd");
    }
    {
        SCOPED_TRACE("a FIFO that nobody writes");
        CTempDataDir dir;
        WriteValidNamesAndSurnames(dir);
        // Opening a FIFO for reading with no writer waits, yet the load must still return and
        // fail.
        ASSERT_EQ(::mkfifo((dir.Directory() + "Opis.frd").c_str(), 0600), 0);
        ExpectFailedLoad(dir.Directory(), "Opis.frd");
    }
#endif
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Set when the address or thread sanitizer is detected through the predefined macros.
#define MEROVIL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// The same, for compilers that report sanitizers through __has_feature, including the memory
// sanitizer.
#define MEROVIL_SANITIZED 1
#endif
#endif

// Why a test of a capped address space cannot run here, if it cannot.
#if defined(MEROVIL_SANITIZED)
#define MEROVIL_NO_ADDRESS_CAP "the sanitizers' own memory cannot live under a cap on the address space"
#elif defined(_WIN32)
#define MEROVIL_NO_ADDRESS_CAP "Windows has no cap on a process's address space (setrlimit)"
#elif !GTEST_HAS_DEATH_TEST
#define MEROVIL_NO_ADDRESS_CAP "the cap needs a child process, which WebAssembly cannot start"
#endif

// Loads of files that fit under the size limit but not in the memory that is
// left, in a child process whose address space is capped: the load fails with
// the file named, and the process goes on.
TEST(HostileInputDeathTest, LoadsThatDoNotFitInMemoryFailTheLoad)
{
#ifdef MEROVIL_NO_ADDRESS_CAP
    // When any reason is defined, the test is skipped with that reason.
    GTEST_SKIP() << MEROVIL_NO_ADDRESS_CAP;
#else
    struct Case
    {
        const char* pszName;
        const char* pszFile;
    };
    // A 1 GiB sparse description file whose buffer cannot be allocated under the cap, and 6 Mi
    // lines "a\n" (12 MiB) whose name table cannot be.
    const Case cases[] = {
        { "a 1 GiB sparse file: its buffer", "Opis.frd" },
        { "12 MiB of one-letter lines: the table of 6 million names", "Nazw.frd" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CTempDataDir dir;
        WriteValidNamesAndSurnames(dir);
        dir.Write("Opis.frd", "@\nx\n");
        // Only the named file is made too large; the other stays the small valid one.
        if (std::string_view(c.pszFile) == "Opis.frd")
            ASSERT_EQ(::truncate((dir.Directory() + "Opis.frd").c_str(), off_t { 1 } << 30), 0);
        else
            dir.Write("Nazw.frd", [] {
                std::string lines;
                for (int i = 0; i < 6 << 20; ++i)
                    lines += "a\n";
                return lines;
            }());
        // In the child, the first field of /proc/self/statm gives the address space in use in
        // pages, and RLIMIT_AS is capped at that plus 32 MiB. The child exits 0 only if the load
        // failed, left the generator unloaded, and named the file with a reason starting "Cannot
        // allocate memory".
        EXPECT_EXIT(
            {
                // Room for the small tables and the 12 MiB file beyond the
                // address space in use (/proc/self/statm, in pages), not for
                // 1 GiB or 24 MiB of names.
                long nPages = 0;
                std::ifstream("/proc/self/statm") >> nPages;
                struct rlimit limit
                { };
                ::getrlimit(RLIMIT_AS, &limit);
                limit.rlim_cur = static_cast<rlim_t>(nPages * ::sysconf(_SC_PAGESIZE)) + (32 << 20);
                ::setrlimit(RLIMIT_AS, &limit);
                CContactGenerator generator;
                const bool bFailed = !generator.LoadBase(dir.Directory()) && !generator.IsLoaded()
                    && generator.GetLoadFailure().strPath == dir.Directory() + c.pszFile
                    && generator.GetLoadFailure().strReason.starts_with("Cannot allocate memory");
                std::exit(bFailed ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
#endif
}

// Files of the shortest records each can hold: a load keeps within three
// times their bytes (and a little for rounding) beyond the address space in
// use, however many records that makes. The cap is on the address space, so
// it holds whether or not the pages were touched.
TEST(HostileInputDeathTest, TheShortestRecordsLoadWithinThreeTimesTheirBytes)
{
#ifdef MEROVIL_NO_ADDRESS_CAP
    GTEST_SKIP() << MEROVIL_NO_ADDRESS_CAP;
#else
    // Appends whole units while they fit, never a partial one; "@\nx\n" is 4 bytes, so 16 MiB
    // holds exactly 4 Mi units.
    const auto repeat = [](std::string_view unit, std::size_t nBytes) {
        std::string text;
        text.reserve(nBytes);
        while (text.size() + unit.size() <= nBytes)
            text += unit;
        return text;
    };
    // Size of each large file, 16 MiB.
    constexpr std::size_t nSize = 16u << 20;
    struct Case
    {
        const char* pszName;
        std::string surnames;
        std::string firstNames;
        std::string descriptions;
        int nDescriptions;
        int nMaleNames;
        int nSurnames;
    };
    // The expected counts follow from repeat. Six-byte units give (16<<20)/6 records, "a\n" gives
    // 8 Mi surnames, and the 23-byte alternating unit gives (16<<20)/23 male names.
    const Case cases[] = {
        { "a header and a one-letter text", "N\n", "{meskie}\nJ\n", repeat("@\nx\n", nSize), 4 << 20, 1, 1 },
        { "with a one-letter female text", "N\n", "{meskie}\nJ\n", repeat("@\nx\ny\n", nSize), (16 << 20) / 6, 1, 1 },
        { "one-letter surnames", repeat("a\n", nSize), "{meskie}\nJ\n", "@\nx\n", 1, 1, 8 << 20 },
        { "one-letter first names, the sections alternating", "N\n", repeat("{meskie}\na\n{zenskie}\nb\n", nSize),
            "@\nx\n", 1, (16 << 20) / 23, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CTempDataDir dir;
        dir.WriteBase(c.surnames, c.firstNames, c.descriptions);
        // Total bytes of the three files, the base of the three-times budget.
        const std::size_t nFiles = c.surnames.size() + c.firstNames.size() + c.descriptions.size();
        // The child caps the address space at its usage plus three times the files plus 20 MiB for
        // rounding. It then loads into a bare CContactBase and exits 0 only if all three counts
        // match.
        EXPECT_EXIT(
            {
                long nPages = 0;
                std::ifstream("/proc/self/statm") >> nPages;
                struct rlimit limit
                { };
                ::getrlimit(RLIMIT_AS, &limit);
                // Each large block may be rounded up to whole 2 MiB pages and
                // placed on one: 4 MiB for each of the five.
                limit.rlim_cur = static_cast<rlim_t>(nPages * ::sysconf(_SC_PAGESIZE)) + 3 * nFiles + (20u << 20);
                ::setrlimit(RLIMIT_AS, &limit);
                CContactBase base;
                ContactBaseStats stats;
                const bool bLoaded = base.LoadBase(dir.Directory()) && base.GetStats(stats)
                    && stats.nDescriptions == c.nDescriptions && stats.nMaleNames == c.nMaleNames
                    && stats.nSurnames == c.nSurnames;
                std::exit(bLoaded ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
#endif
}

TEST(HostileInput, UnreadableFileFailsTheLoad)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no POSIX permission bits to take away";
#else
    // Permission bits do not stop root, so the test cannot fail the load that way and is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file whatever its permissions";
    CTempDataDir dir;
    WriteValidNamesAndSurnames(dir);
    dir.Write("Opis.frd", "@\nx\n");
    // With every permission bit removed, opening Imiona.frd fails for a non-root user.
    std::filesystem::permissions(dir.Path() / "Imiona.frd", std::filesystem::perms::none);
    ExpectFailedLoad(dir.Directory(), "Imiona.frd");
#endif
}

TEST(HostileInput, ReloadAfterAFailureStartsClean)
{
    CTempDataDir dir;
    WriteValidNamesAndSurnames(dir);
    CContactGenerator generator;
    // Loading without Opis.frd fails and records a failure.
    ASSERT_FALSE(generator.LoadBase(dir.Directory())); // no Opis.frd yet
    dir.Write("Opis.frd", "@\nx\n");
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    ContactBaseStats stats;
    ASSERT_TRUE(generator.GetStats(stats));
    EXPECT_EQ(stats.nDescriptions, 1);
    EXPECT_EQ(stats.nSurnames, 1);
    // A successful load clears the recorded failure path.
    EXPECT_TRUE(generator.GetLoadFailure().strPath.empty());
}
