// Shaping a draw: falling curves, constraints, replacing contacts of a report
// and a campaign that never draws a description twice.
#include "generation/Campaign.h"
#include "platform/CodePage.h"
#include "support/GenerateReport.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// The shipped contact base, loaded with a seed.
class ShippedBase : public ::testing::Test
{
protected:
    // Every test in the fixture needs the shipped base. An ASSERT failing in SetUp keeps the test
    // body from running.
    void SetUp() override { ASSERT_TRUE(m_Generator.LoadBase(MEROVIL_SHIPPED_DATA)); }

    // Reseeds before each draw, so the same count and seed give the same list. A failed Generate
    // is recorded as a test failure, and the list is returned all the same.
    ContactList Generate(int nCount, std::uint32_t nSeed)
    {
        m_Generator.Reseed(nSeed);
        ContactList list;
        EXPECT_TRUE(m_Generator.Generate(nCount, list));
        return list;
    }

    // The report text exactly as CReportWriter writes it, so two lists can be compared by
    // everything a report shows.
    static std::string Text(const ContactList& list)
    {
        std::string strReport;
        CReportWriter::AppendReport(list, strReport);
        return strReport;
    }

    // A contact's entry in the report, as the report text holds it.
    static std::string Entry(const GeneratedContact& contact)
    {
        // Wraps a single contact in a list of its own, so its rendering is compared and not its
        // fields one by one.
        ContactList one;
        one.contacts = { contact };
        return Text(one);
    }

    CContactGenerator m_Generator { 1 };
};

// Lowercases byte by byte through the Windows-1250 case table, so Polish capitals match their
// small letters. The text stays in that code page.
std::string Lower(std::string_view cp1250)
{
    std::string strLower(cp1250);
    for (char& c : strLower)
        c = CodePage::Cp1250Lower(c);
    return strLower;
}

// Converts in place. The Windows-1250 result is never longer than its UTF-8 source, so it is
// written over the string's own bytes and the string is cut to the returned length.
std::string Cp1250(std::string strUtf8)
{
    strUtf8.resize(CodePage::WriteUtf8AsCp1250(strUtf8, strUtf8.data()));
    return strUtf8;
}
} // namespace

TEST_F(ShippedBase, AFallingCurveDrawsTheLevelsBetweenItsEnds)
{
    // The mirror image of a rising curve: the same levels, as its chart shows.
    m_Generator.SetParams(true, { 8, 3, 0 }, {});
    // Sixty draws with seed 4 reach both ends of a curve set from 8 down to 3. The lowest level
    // drawn must be 3 and the highest 8.
    const ContactList list = Generate(60, 4);
    ASSERT_EQ(list.contacts.size(), 60u);
    std::set<int> levels;
    for (const GeneratedContact& contact : list.contacts)
        levels.insert(contact.nSpecialAbility);
    EXPECT_EQ(*levels.begin(), 3);
    EXPECT_EQ(*levels.rbegin(), 8);
}

TEST_F(ShippedBase, ConstraintsHoldOnEveryContact)
{
    struct Case
    {
        const char* pszName;
        DrawConstraints constraints;
    };
    // '\0' leaves sex free, and the level pair bounds nSpecialAbility. strMatch must occur, case
    // aside, in a description's text or its female text.
    const Case cases[] = {
        { "women", { 'k', 1, 10, {} } },
        { "men of levels 7 to 10", { 'm', 7, 10, {} } },
        { "level 1 only", { '\0', 1, 1, {} } },
        { "smugglers, the capital letter of the text ignored", { '\0', 1, 10, Cp1250("PRZEMYTNI") } },
        { "a Polish capital matched by its small letter", { 'k', 1, 10, Cp1250("ść") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_Generator.SetConstraints(c.constraints);
        m_Generator.SetParams(true, {}, {});
        // Constraints are set before SetParams, and each case draws 40 with the same seed, 9.
        const ContactList list = Generate(40, 9);
        EXPECT_FALSE(list.contacts.empty());
        std::set<int> descriptions;
        for (const GeneratedContact& contact : list.contacts) {
            EXPECT_TRUE(c.constraints.cSex == '\0' || contact.cSex == c.constraints.cSex);
            EXPECT_GE(contact.nSpecialAbility, c.constraints.nLevelFrom);
            EXPECT_LE(contact.nSpecialAbility, c.constraints.nLevelTo);
            const ContactDescription& description = m_Generator.GetBase().GetDescription(contact.nDescription);
            // Appended in place: "\n" + text makes GCC 12's -Wrestrict misread the insert at -O3.
            std::string strBoth = Lower(description.pszText);
            // A description may carry a female text as well. A match in either one admits the
            // description.
            if (description.pszFemaleText != nullptr)
                strBoth.append("\n").append(Lower(description.pszFemaleText));
            // An empty strMatch is found at position 0 of any text, so the cases without one pass
            // this check for every contact.
            EXPECT_NE(strBoth.find(Lower(c.constraints.strMatch)), std::string::npos) << contact.svText;
            // insert's second is false for a repeat, so this fails if one list holds the same
            // description twice.
            EXPECT_TRUE(descriptions.insert(contact.nDescription).second);
        }
        // Asked for more than there are: every one of them, then the note with their number.
        const ContactList all = Generate(100000, 9);
        // A count far above what the base admits makes the list short. nAvailable is then the full
        // number admitted, equal both to the size drawn and to CountAdmitted.
        EXPECT_TRUE(all.IsShort());
        EXPECT_EQ(all.nAvailable, static_cast<int>(all.contacts.size()));
        EXPECT_EQ(all.nAvailable, c.constraints.CountAdmitted(m_Generator.GetBase()));
    }
}

TEST(Constraints, MatchPolishLettersInEitherCase)
{
    // The first record's header limits it to 'm'. The second matches only through its female line,
    // written in capitals, and the third has no match at all.
    CTempDataDir dir;
    dir.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n",
        "@ plec:m\n\xA3owca nagr\xF3" // "Łowca nagród"
        "d\n@\nKowal\nKowalka, dawna \xA3OWCA\n@\nPiekarz\n");
    CContactGenerator generator(3);
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    generator.SetConstraints({ '\0', 1, 10, Cp1250("łowca") });
    std::set<std::string> texts;
    for (const GeneratedContact& contact : GenerateContacts(generator, 10))
        texts.insert(std::string(contact.svText.substr(0, 5)));
    // The second record matches through its female line.
    EXPECT_EQ(texts.size(), 2u);
    // Piekarz holds no match, so it is never drawn, even though ten were asked for and only two
    // are admitted.
    EXPECT_EQ(texts.count("Pieka"), 0u);
    // With 'k' the first record's 'm' header leaves it out. The one contact left shows the female
    // line as its text.
    generator.SetConstraints({ 'k', 1, 10, Cp1250("łowca") });
    const auto women = GenerateContacts(generator, 10);
    ASSERT_EQ(women.size(), 1u);
    EXPECT_EQ(women[0].svText, "Kowalka, dawna \xA3OWCA");
}

TEST_F(ShippedBase, RerollReplacesOnlyTheChosenContacts)
{
    m_Generator.SetParams(true, {}, {});
    const ContactList original = Generate(9, 7);
    ContactList rerolled = original;
    // Number 3 appears twice but is replaced once. The return counts contacts replaced, 2 here.
    ASSERT_EQ(m_Generator.Reroll(rerolled, { 3, 7, 3 }), 2);
    std::set<int> originalDescriptions;
    for (const GeneratedContact& contact : original.contacts)
        originalDescriptions.insert(contact.nDescription);
    for (std::size_t i = 0; i < original.contacts.size(); ++i) {
        const GeneratedContact& before = original.contacts[i];
        const GeneratedContact& after = rerolled.contacts[i];
        EXPECT_EQ(after.nNumber, before.nNumber);
        if (before.nNumber == 3 || before.nNumber == 7) {
            // A replacement reuses no description from the original list, not only the one it
            // replaces.
            EXPECT_EQ(originalDescriptions.count(after.nDescription), 0u) << "number " << before.nNumber;
        } else {
            EXPECT_EQ(Entry(after), Entry(before)) << "number " << before.nNumber;
        }
    }
    // Numbers 3 and 7 sit at indices 2 and 6. Their two new descriptions also differ from each
    // other.
    EXPECT_NE(rerolled.contacts[2].nDescription, rerolled.contacts[6].nDescription);

    // The same seed, the same draws: a reroll is reproducible.
    ContactList again = Generate(9, 7);
    // Here 3 is given once. A report text identical to the earlier reroll shows that the repeated
    // number changed no draw.
    ASSERT_EQ(m_Generator.Reroll(again, { 3, 7 }), 2);
    EXPECT_EQ(Text(again), Text(rerolled));

    // A new name keeps the rest.
    ContactList renamed = rerolled;
    // Number 5 is at index 4. Number 10 lies beyond the nine contacts, so RerollName returns
    // false.
    ASSERT_TRUE(m_Generator.RerollName(renamed, 5));
    EXPECT_FALSE(m_Generator.RerollName(renamed, 10));
    const GeneratedContact& before = rerolled.contacts[4];
    const GeneratedContact& after = renamed.contacts[4];
    EXPECT_EQ(after.svText, before.svText);
    EXPECT_EQ(after.cSex, before.cSex);
    EXPECT_EQ(after.nSpecialAbility, before.nSpecialAbility);
    // Only the full name is compared, so a new first name or a new surname alone is enough.
    EXPECT_NE(std::string(after.svFirstName) + " " + std::string(after.svSurname),
        std::string(before.svFirstName) + " " + std::string(before.svSurname));
}

TEST(Reroll, StopsWhenNoOtherDescriptionIsLeft)
{
    CTempDataDir dir;
    // Three descriptions only. Two are drawn, which leaves one for a reroll of both.
    dir.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", "@\nJeden\n@\nDwa\n@\nTrzy\n");
    CContactGenerator generator(2);
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    ContactList list;
    ASSERT_TRUE(generator.Generate(2, list));
    EXPECT_EQ(generator.Reroll(list, { 1, 2 }), 1); // only the third description is left
    EXPECT_EQ(generator.Reroll(list, { 1 }), 0); // and the one it replaced never comes back
    // After both rerolls the two contacts still hold different texts.
    std::set<std::string_view> texts { list.contacts[0].svText, list.contacts[1].svText };
    EXPECT_EQ(texts.size(), 2u);
}

TEST_F(ShippedBase, ACampaignNeverDrawsADescriptionTwice)
{
    // These bounds keep the arithmetic below true: three runs of 200 ask for 600, more than the
    // base holds, so only the third run falls short.
    const int nDescriptions = m_Generator.GetBase().GetDescriptionCount();
    ASSERT_GT(nDescriptions, 400);
    ASSERT_LT(nDescriptions, 600);
    m_Generator.SetParams(true, {}, {});
    CCampaign campaign;
    std::set<int> drawn;
    std::string strLastReport;
    for (std::uint32_t nRun = 1; nRun <= 3; ++nRun) {
        // Each run reads the file the last one wrote, as the command line does.
        int nBadLine = 0;
        CCampaign read;
        // The campaign goes through its text form every run, so the exclusions come only from what
        // Format writes and Parse reads back.
        ASSERT_TRUE(read.Parse(campaign.Format(), nBadLine)) << nBadLine;
        // UsedIn maps the campaign's entries to indices in the base as now loaded. Excluding them
        // keeps one run from repeating another.
        m_Generator.SetExcluded(read.UsedIn(m_Generator.GetBase()));
        const ContactList list = Generate(200, nRun);
        for (const GeneratedContact& contact : list.contacts)
            EXPECT_TRUE(drawn.insert(contact.nDescription).second) << "run " << nRun;
        read.AddReport(list, m_Generator.GetBase());
        // The parsed copy, with this run's report added, is the campaign that the next run
        // formats.
        campaign = read;
        strLastReport = Text(list);
    }
    // Every description is drawn exactly once over the runs: 200, then 200, then the remaining
    // nDescriptions - 400.
    EXPECT_EQ(drawn.size(), std::min<std::size_t>(600, static_cast<std::size_t>(nDescriptions)));
    // The third run is short, and its report ends with the shortage note and the number that was
    // still available, nDescriptions - 400.
    EXPECT_TRUE(strLastReport.ends_with(std::string(CReportWriter::s_pszShortage)
        + " (dost\xEApne opisy: " + std::to_string(nDescriptions - 400) + ")"));
    EXPECT_EQ(campaign.GetReports().size(), 3u);
}

TEST(Campaign, IdsSurviveEditsOfOtherRecords)
{
    CTempDataDir dir;
    // Three records, the second with a female line. All three are drawn into a single report.
    dir.WriteBase("Nowak\n", "{meskie}\nJan\n{zenskie}\nAnna\n", "@\nJeden\n@\nDwa\nDwie\n@\nTrzy\n");
    CContactGenerator generator(1);
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    ContactList list;
    ASSERT_TRUE(generator.Generate(3, list));
    CCampaign campaign;
    campaign.AddReport(list, generator.GetBase());

    // Records added before, one removed, and a header changed: the texts are what count.
    dir.Write("Opis.frd", "@\nNowy\n@ poziom:2-4 szansa:50\nDwa\nDwie\n@\nTrzy\n@\nCztery\n");
    // Jeden is removed, Nowy is added first, Dwa gets a new header, and Cztery is added last.
    ASSERT_TRUE(generator.LoadBase(dir.Directory()));
    const std::vector<int> used = campaign.UsedIn(generator.GetBase());
    // The two surviving texts now sit at indices 1 and 2, behind Nowy, and the campaign still
    // finds them. Matching goes by text, and a changed header does not break it.
    EXPECT_EQ(used, (std::vector<int> { 1, 2 }));

    int nBadLine = 0;
    CCampaign bad;
    // An entry line is sixteen hexadecimal characters and a word. A line that is neither an entry
    // nor a report header fails, and its number comes back, 3 here.
    EXPECT_FALSE(bad.Parse("raport 1\n0123456789abcdef ok\nnot an id\n", nBadLine));
    EXPECT_EQ(nBadLine, 3);
    EXPECT_FALSE(bad.Parse("0123456789abcdef before any report\n", nBadLine));
    EXPECT_EQ(nBadLine, 1);
}
