/*
 * Exercises the contact generator from data files through to the finished report. A fixture writes
 * the surname, first-name and description files into a temporary directory and loads them. Each
 * test then sets the curves and chance use, reseeds, and either generates a ContactList or renders
 * the report text through GenerateReport. Several tests trace by hand which random number each
 * step of a draw takes, so they depend on the seeded sequence pinned by the first test. Others
 * check that no description repeats, that short reports end with the shortage note, that contacts
 * come sorted and numbered, and that streamed and converted output equals the in-memory report.
 */
#include "generation/ContactGenerator.h"
#include "generation/ReportStream.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"
#include "platform/RandomSource.h"
#include "support/GenerateReport.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The exact bytes of the note that closes a report holding fewer contacts than were requested.
// Tests compare the report's tail with it. When nothing at all is eligible, it is followed by a
// parenthesized count of what the constraints leave.
const std::string kShortage = "ZABRAK\xA3O OPIS\xD3W!!!";

using Curve = CurveValues;

// A loaded generator over the given files.
class GenerateTest : public ::testing::Test
{
protected:
    // ASSERT_TRUE only returns from this helper when the load fails, so the calling test goes on
    // against whatever base the generator held before.
    void Load(std::string_view surnames, std::string_view firstNames, std::string_view descriptions)
    {
        m_Dir.WriteBase(surnames, firstNames, descriptions);
        ASSERT_TRUE(m_Generator.LoadBase(m_Dir.Directory()));
    }

    // SetParams comes before Reseed so that equal arguments always give an equal report.
    // bUseChances is an int where any nonzero value turns chances on, and omitted curves are
    // default-constructed.
    std::string Report(int nCount, std::uint32_t nSeed, Curve special = {}, Curve reliability = {}, int bUseChances = 1)
    {
        m_Generator.SetParams(bUseChances != 0, special, reliability);
        m_Generator.Reseed(nSeed);
        return GenerateReport(m_Generator, nCount);
    }

    // Works like Report but returns the contacts, always with a default-constructed reliability
    // curve. EXPECT_TRUE stands in for ASSERT_TRUE because googletest's ASSERT macros cannot be
    // used in a function that returns a value.
    std::vector<GeneratedContact> Contacts(int nCount, std::uint32_t nSeed, Curve special = {}, int bUseChances = 1)
    {
        m_Generator.SetParams(bUseChances != 0, special, {});
        m_Generator.Reseed(nSeed);
        ContactList list;
        EXPECT_TRUE(m_Generator.Generate(nCount, list));
        return list.contacts;
    }

    // Holds the files written by Load; the reload test points the generator back at this directory
    // after trying another base.
    CTempDataDir m_Dir;
    CContactGenerator m_Generator;
};

// n records "Opis <first + i>" with female texts "Opis kobiecy <first + i>".
std::string ManyDescriptions(int n, const char* pszHeader = "@", int nFirst = 0)
{
    // Each record is a header line, a text and its female variant, numbered from nFirst so that
    // texts from different calls stay distinct. For example, n = 2 and nFirst = 30 give "@\nOpis
    // 30\nOpis kobiecy 30\n@\nOpis 31\nOpis kobiecy 31\n".
    std::string text;
    for (int i = nFirst; i < nFirst + n; ++i)
        text += std::string(pszHeader) + "\nOpis " + std::to_string(i) + "\nOpis kobiecy " + std::to_string(i) + "\n";
    return text;
}
} // namespace

// Seeding with 1 must reproduce this exact sequence; the hand-traced draws in the tests below take
// their numbers from it.
TEST(RandomSource, IsTheClassicRand)
{
    CRandomSource random;
    random.Seed(1);
    const int expected[] = { 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464 };
    for (int n : expected)
        EXPECT_EQ(random.Next(), n);
    // The unit step turns a raw value into a fraction for curve lookups, so a value of 32767 maps
    // to exactly 1.0.
    EXPECT_EQ(CRandomSource::s_dUnitStep, 1.0 / 32767);
    // Seed 0 gives its own sequence, starting at 38 rather than at seed 1's 41.
    random.Seed(0);
    EXPECT_EQ(random.Next(), 38);
}

TEST_F(GenerateTest, SeededReportCheckedByHand)
{
    // Two surnames, one first name per sex, and one description record whose second text line is
    // its female variant. The expected report uses CRLF line ends and a blank line after each
    // entry.
    Load("Nowak\nMazur\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
        "@\nOpis A\nOpis A \xBF"
        "e\xF1ski\n");
    // Seed 1 gives 41, 18467, 6334, 26500, 19169, 15724:
    // level 5 (flat curve), position 18467 % 1 = 0, reliability 3 (flat curve), coin 26500/32767 >= 0.5
    // -> woman with the female text, surname 19169 % 2 = 1 (Mazur), first name 15724 % 1 = 0 (Anna).
    EXPECT_EQ(Report(1, 1, { 5, 5, 0 }, { 3, 3, 0 }),
        "----------===[ 1 ]===----------\r\n"
        "Imi\xEA i nazwisko: Anna Mazur\r\n"
        "Zdolno\x9C\xE6 Specjalna [5]  Wiarygodno\x9C\xE6 [3]  P\xB3"
        "e\xE6 [k]\r\n"
        "Opis A \xBF"
        "e\xF1ski\r\n\r\n");
}

TEST_F(GenerateTest, ChanceTakesItsRandomNumberOnlyWhenItApplies)
{
    // Seed 1: 41 (level), 18467 (position), 6334 % 100 = 34 (chance test).
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", "@ plec:m szansa:35\nMechanik\n");
    const auto passes = Contacts(1, 1, { 5, 5, 0 });
    ASSERT_EQ(passes.size(), 1u); // 35 > 34: passes

    // A base whose only record needs a chance above 34, exactly the value the first attempt draws,
    // so the first attempt must fail and be retried.
    CTempDataDir other;
    other.WriteBase("Nowak\n", "{meskie}\nJan\n", "@ plec:m szansa:34\nMechanik\n");
    ASSERT_TRUE(m_Generator.LoadBase(other.Directory()));
    // 34 <= 34 fails; the next attempt takes 26500 (level), 19169 (position), 15724 % 100 = 24: passes.
    // Its reliability then comes from 11478, not from the number the first attempt used.
    const auto retried = Contacts(1, 1, { 5, 5, 0 });
    ASSERT_EQ(retried.size(), 1u);
    // Rebuilds the reliability curve the test treats as the default, since Contacts passes an
    // empty one, so the expected level can be computed from a known random value.
    LevelCurve reliability;
    reliability.Set(1, 10, 2);
    EXPECT_EQ(retried[0].nReliability, reliability.GetLevel(11478 * CRandomSource::s_dUnitStep));

    // Chances off: no chance number is taken, so the reliability comes from 6334.
    const auto noChances = Contacts(1, 1, { 5, 5, 0 }, 0);
    ASSERT_EQ(noChances.size(), 1u);
    EXPECT_EQ(noChances[0].nReliability, reliability.GetLevel(6334 * CRandomSource::s_dUnitStep));
}

TEST_F(GenerateTest, EveryEligibleDescriptionOnceThenTheShortage)
{
    // Thirty descriptions open to every level and five restricted by poziom:3-4. Asking for 50
    // must yield all 35 and then stop, for each seed.
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", ManyDescriptions(30) + ManyDescriptions(5, "@ poziom:3-4", 30));
    for (std::uint32_t nSeed : { 1u, 2u, 99u }) {
        const auto contacts = Contacts(50, nSeed);
        EXPECT_EQ(contacts.size(), 35u);
        std::set<std::string> texts;
        for (const GeneratedContact& contact : contacts) {
            // "Opis kobiecy " is 13 characters, so a female text maps back to its record's "Opis
            // N" and both variants of one record count as one description.
            std::string text(contact.svText);
            if (text.rfind("Opis kobiecy ", 0) == 0)
                text = "Opis " + text.substr(13);
            texts.insert(text);
        }
        EXPECT_EQ(texts.size(), 35u) << "a description came twice";
    }
    // The report from the same base ends with the note and is numbered up to 35 but not to 36.
    const std::string report = Report(50, 5);
    EXPECT_EQ(report.substr(report.size() - kShortage.size()), kShortage);
    EXPECT_NE(report.find("===[ 35 ]==="), std::string::npos);
    EXPECT_EQ(report.find("===[ 36 ]==="), std::string::npos);
}

TEST_F(GenerateTest, DrawsThatCanNoLongerSucceedEnd)
{
    // The second record spans 7 down to 3, and the last one can be drawn only when chances are
    // off.
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
        "@ poziom:1-10\nZawsze\n"
        "@ poziom:7-3\nNigdzie\n" // eligible by the span test but in no pool
        "@ poziom:5-5\nPiatka\n"
        "@ poziom:2-2 szansa:0\nZero\n"); // never passes its chance
    struct Case
    {
        const char* pszName;
        Curve special;
        int bUseChances;
        std::size_t nExpected;
    };
    // Each case asks for 4 contacts from these four records. Every expected count is below 4, so
    // each draw must end with the shortage note instead of looping.
    const Case cases[] = {
        { "a falling curve draws from the levels between its ends", { 10, 1, 0 }, 1, 2 },
        { "a range that fits no level, and a chance of 0", { 1, 10, 0 }, 1, 2 },
        { "chances off: the chance of 0 is drawn too", { 1, 10, 0 }, 0, 3 },
        { "levels 2..9 are never drawn by this curve", { 1, 1e6, 0 }, 0, 1 },
        { "only level 5 is drawn", { 5, 5, 0 }, 1, 2 },
    };
    for (const Case& c : cases) {
        const auto contacts = Contacts(4, 3, c.special, c.bUseChances);
        EXPECT_EQ(contacts.size(), c.nExpected) << c.pszName;
        // There is no Reseed here, so the report continues the random stream left by Contacts;
        // that is enough because only its closing note is checked.
        m_Generator.SetParams(c.bUseChances != 0, c.special, {});
        const std::string report = GenerateReport(m_Generator, 4);
        EXPECT_EQ(report.substr(report.size() - kShortage.size()), kShortage) << c.pszName;
    }
    // Nothing eligible at all: the shortage note alone, here with what the
    // constraints leave.
    m_Generator.SetConstraints({ '\0', 1, 10, "brak" });
    EXPECT_EQ(Report(3, 1), kShortage + " (dost\xEApne opisy: 0)");
}

TEST_F(GenerateTest, SexAndFemaleTexts)
{
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
        ManyDescriptions(40) + "@ plec:k\nTylko kobieta\nnigdy\n@ plec:m\nTylko mezczyzna\nnigdy\n");
    std::map<char, int> seen;
    for (std::uint32_t nSeed = 1; nSeed <= 20; ++nSeed)
        for (const GeneratedContact& contact : Contacts(42, nSeed)) {
            const std::string text(contact.svText);
            ++seen[contact.cSex];
            if (text == "Tylko kobieta")
                EXPECT_EQ(contact.cSex, 'k');
            else if (text == "Tylko mezczyzna")
                EXPECT_EQ(contact.cSex, 'm');
            else if (contact.cSex == 'k')
                EXPECT_EQ(text.rfind("Opis kobiecy", 0), 0u);
            else
                EXPECT_EQ(text.rfind("Opis kobiecy", 0), std::string::npos);
            EXPECT_NE(text, "nigdy");
        }
    // Twenty seeds of at most 42 contacts give at most 840 contacts, so more than 300 of each sex
    // is a loose check that both are drawn often.
    EXPECT_GT(seen['m'], 300);
    EXPECT_GT(seen['k'], 300);
}

TEST_F(GenerateTest, SortedHighestFirstAndNumberedWithoutGaps)
{
    // Two hundred records leave plenty for 60 contacts, so no shortage note is expected.
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", ManyDescriptions(200));
    const auto contacts = Contacts(60, 11);
    ASSERT_EQ(contacts.size(), 60u);
    // Contacts must come ordered by special ability, highest first.
    for (std::size_t i = 1; i < contacts.size(); ++i)
        EXPECT_GE(contacts[i - 1].nSpecialAbility, contacts[i].nSpecialAbility);
    const std::string report = Report(60, 11);
    for (int n = 1; n <= 60; ++n)
        EXPECT_NE(report.find("===[ " + std::to_string(n) + " ]==="), std::string::npos);
    EXPECT_EQ(report.find(kShortage), std::string::npos);
    // Report reseeds, so a second call with the same seed must reproduce the report byte for byte.
    EXPECT_EQ(Report(60, 11), report) << "the same seed must give the same report";
}

TEST_F(GenerateTest, CountsOfZeroAndBelowMakeNothing)
{
    Load("Nowak\n", "{meskie}\nJan\n", ManyDescriptions(3));
    // Zero and negative counts give an empty report, without even the shortage note.
    EXPECT_EQ(Report(0, 1), "");
    EXPECT_EQ(Report(-5, 1), "");
    EXPECT_EQ(Report(INT_MIN, 1), "");
    // INT_MAX must end once the three descriptions are used up, closing with the note.
    const std::string all = Report(INT_MAX, 1);
    EXPECT_EQ(all.substr(all.size() - kShortage.size()), kShortage);
}

TEST_F(GenerateTest, EmptyNameTablesGiveEmptyNamesAndTheSameDraws)
{
    // Texts and levels only.
    auto Summary = [this] {
        // Only texts and reliabilities are compared, since the names differ between the two bases.
        std::vector<std::string> summary;
        for (const GeneratedContact& contact : Contacts(5, 8))
            summary.push_back(std::string(contact.svText) + " " + std::to_string(contact.nReliability));
        return summary;
    };
    Load("", "", ManyDescriptions(10));
    const auto withoutNames = Summary();
    const std::string report = Report(1, 8, { 5, 5, 0 }, { 3, 3, 0 });
    // With empty name tables the separator space between the two empty names stays, so the line
    // ends in "nazwisko:" followed by two spaces.
    EXPECT_NE(report.find("nazwisko:  \r\n"), std::string::npos);

    CTempDataDir named;
    named.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", ManyDescriptions(10));
    ASSERT_TRUE(m_Generator.LoadBase(named.Directory()));
    // Equal summaries mean a contact takes the same random numbers whether or not the name tables
    // are empty.
    EXPECT_EQ(Summary(), withoutNames);
}

TEST_F(GenerateTest, FlatSpecialCurveUsesOnlyItsLevel)
{
    // Three bands of five records each, under poziom:1-4, 5-6 and 7-10.
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
        ManyDescriptions(5, "@ poziom:1-4") + ManyDescriptions(5, "@ poziom:5-6")
            + ManyDescriptions(5, "@ poziom:7-10"));
    // Back and forth between curves: each generation uses the curve set last.
    for (const int nLevel : { 5, 7, 5 }) {
        const double dLevel = nLevel;
        // A flat curve at 5 or 7 reaches only the five records of its band, so 20 requested yield
        // five contacts, all at that level.
        const auto contacts = Contacts(20, 4, { dLevel, dLevel, 0 });
        EXPECT_EQ(contacts.size(), 5u);
        for (const GeneratedContact& contact : contacts)
            EXPECT_EQ(contact.nSpecialAbility, nLevel);
    }
}

TEST_F(GenerateTest, ReportsOfManyBlocksAreEachContactInTheReportFormat)
{
    // Enough contacts for many blocks of the report stream, and one text
    // longer than a whole block.
    const std::string strLong(100'000, 'x');
    // One 100000-byte text open to every level, then 3000 records under poziom:2-9 plec:n, which
    // is enough for 2000 contacts.
    Load("Nowak\nMazur\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
        "@ poziom:1-10\n" + strLong + "\n" + ManyDescriptions(3000, "@ poziom:2-9 plec:n"));
    const auto contacts = Contacts(2000, 6);
    ASSERT_EQ(contacts.size(), 2000u);
    std::string expected;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const GeneratedContact& contact = contacts[i];
        // Builds each entry in the expected format: a numbered banner, the names, the bracketed
        // levels and sex code, then the text and a blank line, all with CRLF.
        const std::string strHead = "----------===[ " + std::to_string(i + 1)
            + " ]===----------\r\nImi\xEA i nazwisko: " + std::string(contact.svFirstName) + " "
            + std::string(contact.svSurname) + "\r\nZdolno\x9C\xE6 Specjalna ["
            + std::to_string(contact.nSpecialAbility) + "]  Wiarygodno\x9C\xE6 [" + std::to_string(contact.nReliability)
            + "]  P\xB3"
              "e\xE6 ["
            + contact.cSex + "]\r\n";
        expected += strHead + std::string(contact.svText) + "\r\n\r\n";
        EXPECT_EQ(contact.nNumber, static_cast<int>(i + 1));
    }
    // Confirms that the long text was drawn, so the entry longer than a block is really exercised.
    ASSERT_NE(expected.find(strLong), std::string::npos);
    EXPECT_EQ(Report(2000, 6), expected);
    // The length the report is measured at beforehand, with and without the shortage note.
    ContactList list;
    list.contacts = contacts;
    list.nRequested = 2000;
    // ReportSize must predict the report's length exactly; requesting one more contact than was
    // delivered adds the note's length.
    EXPECT_EQ(CReportWriter::ReportSize(list), expected.size());
    list.nRequested = 2001;
    EXPECT_EQ(CReportWriter::ReportSize(list), expected.size() + kShortage.size());
    // Back to 2000 so the streamed report carries no note and can match expected.
    list.nRequested = 2000;

    std::string strStreamed;
    // The sink gathers every block and returns true for each. With Cp1250 the result must equal
    // the report built by hand above.
    CReportStream out(
        [&](std::string_view block) {
            strStreamed.append(block);
            return true;
        },
        CReportStream::Encoding::Cp1250);
    CReportWriter::Write(list, out);
    // Finish must succeed before the gathered text is compared.
    EXPECT_TRUE(out.Finish());
    EXPECT_EQ(strStreamed, expected);
}

TEST_F(GenerateTest, AReloadDrawsFromTheNewBaseOnly)
{
    // Fifty records from the fixture's base, all of which must be drawn.
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", ManyDescriptions(50));
    ASSERT_EQ(Contacts(50, 2).size(), 50u);
    for (const bool bFreeFirst : { false, true }) {
        SCOPED_TRACE(bFreeFirst ? "freed, then loaded" : "loaded over");
        CTempDataDir other;
        // A new base of three records in separate level bands. Drawing 50 must yield exactly these
        // three, once each, with nothing left from the old base.
        other.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
            "@ poziom:4-6\nInny 1\n@ poziom:1-1\nInny 2\n@ poziom:9-10\nInny 3\n");
        // Freeing first and loading straight over the old base must give the same result.
        if (bFreeFirst)
            m_Generator.FreeBase();
        ASSERT_TRUE(m_Generator.LoadBase(other.Directory()));
        std::multiset<std::string> texts;
        for (const GeneratedContact& contact : Contacts(50, 2))
            texts.insert(std::string(contact.svText));
        EXPECT_EQ(texts, (std::multiset<std::string> { "Inny 1", "Inny 2", "Inny 3" }));
        // Reloads the fixture's base so the next pass starts from the same state.
        ASSERT_TRUE(m_Generator.LoadBase(m_Dir.Directory()));
    }
}

TEST(GenerateFromBytes, GivesTheReportsOfTheSameFilesInAFolder)
{
    // The shipped base, and one whose files use every line rule at once.
    CTempDataDir hostile;
    // A NUL inside: the length is the array's, as a count written by hand read past its end.
    static constexpr char kDescriptions[]
        = "@ poziom:2-5 plec:n szansa:50\r\nOpis\0ukryty\r\nOpis kobiecy\r\n@\r\nInny\r\n";
    // The files mix surrounding spaces, a # line, a blank line, a 0x1A byte, CRLF ends and NULs,
    // so each line rule runs on both load paths. sizeof minus 1 drops only the literal's
    // terminating NUL and keeps the one inside.
    hostile.WriteBase("  Nowak \r\n# komentarz\r\n\r\nMazur\x1A"
                      "Kowalski\r\n",
        "{meskie}\r\nJan\r\n{zenskie}\r\n\xA3ucja\0Ewa\r\n", std::string_view(kDescriptions, sizeof kDescriptions - 1));
    // File names are appended to each directory directly, so both paths end with a separator.
    for (const std::string& strDir : { std::string(MEROVIL_SHIPPED_DATA), hostile.Directory() }) {
        SCOPED_TRACE(strDir);
        auto Bytes = [&](const char* pszName) {
            std::ifstream file(strDir + pszName, std::ios::binary);
            // Reads the whole file in binary mode, so CR, NUL and 0x1A bytes reach LoadFromMemory
            // unaltered.
            return std::string(std::istreambuf_iterator<char>(file), {});
        };
        const std::string descriptions = Bytes("Opis.frd");
        const std::string firstNames = Bytes("Imiona.frd");
        const std::string surnames = Bytes("Nazw.frd");
        ASSERT_FALSE(descriptions.empty());

        // Both generators get the same constructor argument and the same parameters, so their
        // draws advance alike.
        CContactGenerator fromFolder(7);
        CContactGenerator fromBytes(7);
        ASSERT_TRUE(fromFolder.LoadBase(strDir));
        ASSERT_TRUE(fromBytes.LoadFromMemory({ descriptions, firstNames, surnames }));
        ContactBaseStats folderStats;
        ContactBaseStats bytesStats;
        ASSERT_TRUE(fromFolder.GetStats(folderStats));
        ASSERT_TRUE(fromBytes.GetStats(bytesStats));
        // The statistics of the two loads must match byte for byte.
        EXPECT_EQ(std::memcmp(&folderStats, &bytesStats, sizeof folderStats), 0);
        // Each pair of reports advances both generators by the same draws, so the second pair is
        // also compared from equal states.
        for (const bool bUseChances : { true, false }) {
            fromFolder.SetParams(bUseChances, { 1, 10, -1 }, { 3, 8, 0 });
            fromBytes.SetParams(bUseChances, { 1, 10, -1 }, { 3, 8, 0 });
            EXPECT_EQ(GenerateReport(fromBytes, 500), GenerateReport(fromFolder, 500));
        }
    }
}

TEST_F(GenerateTest, AReportOutlivesAReloadAndTheBase)
{
    Load("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", ManyDescriptions(20));
    m_Generator.SetParams(true, {}, {});
    ContactList list;
    ASSERT_TRUE(m_Generator.Generate(20, list));
    std::string strBefore;
    // The report is rendered once while the original base is still loaded.
    CReportWriter::AppendReport(list, strBefore);

    CTempDataDir other;
    other.WriteBase("Mazur\n", "{meskie}\nPiotr\n", "@\nInny\n");
    // A reload and then FreeBase release the base the contacts were drawn from; the stored list
    // must still render the same report.
    ASSERT_TRUE(m_Generator.LoadBase(other.Directory()));
    m_Generator.FreeBase();
    // Under the address sanitizer a text freed with its base would be caught here.
    std::string strAfter;
    CReportWriter::AppendReport(list, strAfter);
    EXPECT_EQ(strAfter, strBefore);
}

TEST_F(GenerateTest, ChancesOutsideZeroToHundredActAsTheirBound)
{
    // The draw reads chances from a packed copy that holds 0..100: a chance
    // above 100 must still always pass and one below 0 never, with the same
    // random numbers taken as for 100 and 0.
    const auto report = [&](const char* pszHigh, const char* pszLow) {
        // Twenty ordinary records at poziom:1-4 with chance 40, then twenty numbered from 500 with
        // the high chance and twenty numbered from 700 with the low one.
        std::string descriptions = ManyDescriptions(20, "@ poziom:1-4 szansa:40");
        descriptions += ManyDescriptions(20, pszHigh, 500) + ManyDescriptions(20, pszLow, 700);
        Load("Nowak\nKowal\n", "{meskie}\nJan\n{zenskie}\nAnna\n", descriptions);
        return Report(60, 7);
    };
    const std::string strBounds = report("@ poziom:2-5 szansa:100", "@ poziom:3-3 szansa:0");
    // Among these texts, "Opis 50" matches only 500 to 509 and "Opis 70" only 700 to 709. So some
    // of the 500s were drawn and none of 700 to 709.
    EXPECT_NE(strBounds.find("Opis 50"), std::string::npos);
    EXPECT_EQ(strBounds.find("Opis 70"), std::string::npos);
    // Out-of-range chances, even the int extremes, must give a report identical byte for byte to
    // the one with chances 100 and 0.
    EXPECT_EQ(report("@ poziom:2-5 szansa:250", "@ poziom:3-3 szansa:-5"), strBounds);
    EXPECT_EQ(report("@ poziom:2-5 szansa:2147483647", "@ poziom:3-3 szansa:-2147483648"), strBounds);
}

TEST_F(GenerateTest, StreamedAsUtf8IsTheWholeReportConverted)
{
    // Entries are written straight in UTF-8 when the stream wants it: the same
    // text as the Windows-1250 report converted, for Polish letters in names
    // and texts, a sex code outside ASCII, and entries too long for a block.
    const std::string strLong(30000, '\xB3');
    // Names and texts contain bytes above 0x7F, and one record's plec value is such a byte. The
    // last record's two texts are 30000 and 60001 bytes long.
    Load("\xAF\xF3\xB3w\n", "{meskie}\n\xA3ukasz\n{zenskie}\n\x8Cwi\xEAtos\xB3\x61wa\n",
        "@ plec:\xE6\nZ\xB3y kod p\xB3\x63i\n@\nZwyk\xB3y opis\n@ poziom:5\n" + strLong + "\nx" + strLong + strLong
            + "\n");
    for (const std::uint32_t nSeed : { 1u, 2u, 3u }) {
        // No SetParams has been called, so the generator's initial parameters apply to every seed.
        m_Generator.Reseed(nSeed);
        ContactList list;
        ASSERT_TRUE(m_Generator.Generate(5, list));
        std::string strCp1250;
        CReportWriter::AppendReport(list, strCp1250);
        std::string strUtf8;
        CReportStream out(
            [&strUtf8](std::string_view block) {
                strUtf8 += block;
                return true;
            },
            CReportStream::Encoding::Utf8);
        CReportWriter::Write(list, out);
        ASSERT_TRUE(out.Finish());
        // The UTF-8 stream must equal the whole Cp1250 report converted in one piece.
        EXPECT_EQ(strUtf8, CodePage::Cp1250ToUtf8(strCp1250)) << nSeed;
        // The non-ASCII sex code must appear inside the sex brackets, which shows that record was
        // drawn for each seed.
        EXPECT_NE(strCp1250.find("P\xB3"
                                 "e\xE6 [\xE6]"),
            std::string::npos)
            << nSeed;
    }
}
