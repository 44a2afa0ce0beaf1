#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The shipped first names and surnames make up contacts at random, so no
// pair of them may name a well-known person, nor come one letter from one,
// and no surname may come one letter from the most famous surnames.
namespace
{
std::string ReadFileText(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << strPath;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A data file as UTF-8, read as the program reads it: the shipped files are
// Windows-1250, a copy saved by an editor may be UTF-8.
std::string DataFileAsUtf8(const std::string& strPath)
{
    std::string text = ReadFileText(strPath);
    if (text.starts_with("\xEF\xBB\xBF"))
        return text.substr(3);
    const CodePage::Utf8Scan scan = CodePage::ScanUtf8(text);
    return scan.bValid && scan.bMultiByte ? text : CodePage::Cp1250ToUtf8(text);
}

// The lines that hold names: trimmed, without blank lines and comments.
std::vector<std::string> NameLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t nEnd = text.find('\n');
        std::string_view line = text.substr(0, nEnd);
        text = nEnd == std::string_view::npos ? std::string_view() : text.substr(nEnd + 1);
        const std::size_t nFirst = line.find_first_not_of(" \t\r");
        if (nFirst == std::string_view::npos || line[nFirst] == '#')
            continue;
        line = line.substr(nFirst, line.find_last_not_of(" \t\r") + 1 - nFirst);
        lines.emplace_back(line);
    }
    return lines;
}

// Letters of U+00C0..U+017F without their marks; a name compares by these.
constexpr std::string_view s_svLatinBase = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
                                           "aaaaaaaceeeeiiiidnooooo/ouuuuyty"
                                           "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
                                           "GgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlL"
                                           "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSs"
                                           "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// The comparison form of a name: lower case, Polish and other Latin letters
// without marks, apostrophes and full stops left out.
std::string Folded(std::string_view name)
{
    std::string folded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '\'' || c == '.')
            continue;
        if (c < 0x80) {
            folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            continue;
        }
        if ((c >> 5) == 0x6 && i + 1 < name.size()) {
            const unsigned nCode = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            if (nCode >= 0xC0 && nCode < 0xC0 + s_svLatinBase.size()) {
                const char cBase = s_svLatinBase[nCode - 0xC0];
                folded += static_cast<char>(cBase >= 'A' && cBase <= 'Z' ? cBase - 'A' + 'a' : cBase);
                ++i;
                continue;
            }
        }
        folded += static_cast<char>(c);
    }
    return folded;
}

// Ends a folded surname in its masculine form: Radwańska and Radwański are
// one family name.
std::string Masculine(std::string strSurname)
{
    for (const char* pszEnd : { "ska", "cka", "dzka" })
        if (strSurname.size() > 4 && strSurname.ends_with(pszEnd)) {
            strSurname.back() = 'i';
            return strSurname;
        }
    return strSurname;
}

// The surnames a written surname stands for: its hyphenated parts, and the
// husband's or father's name behind a woman's -owa or -ówna.
std::set<std::string> SurnameKeys(std::string_view surname)
{
    const std::string strFolded = Folded(surname);
    std::set<std::string> keys { Masculine(strFolded) };
    for (std::size_t nStart = 0; nStart <= strFolded.size();) {
        const std::size_t nEnd = std::min(strFolded.find('-', nStart), strFolded.size());
        const std::string strPart = Masculine(strFolded.substr(nStart, nEnd - nStart));
        if (!strPart.empty())
            keys.insert(strPart);
        for (const char* pszEnd : { "owna", "owa" })
            if (strPart.size() > std::string_view(pszEnd).size() + 2 && strPart.ends_with(pszEnd)) {
                const std::string strStem = strPart.substr(0, strPart.size() - std::string_view(pszEnd).size());
                keys.insert(strStem);
                keys.insert(strStem + "a");
                break;
            }
        nStart = nEnd + 1;
    }
    return keys;
}

// True when one substitution, insertion or deletion (or none) turns a into b.
bool WithinOneEdit(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    std::size_t nSame = 0;
    while (nSame < a.size() && a[nSame] == b[nSame])
        ++nSame;
    std::size_t nSameEnd = 0;
    while (nSameEnd < a.size() - nSame && a[a.size() - 1 - nSameEnd] == b[b.size() - 1 - nSameEnd])
        ++nSameEnd;
    return nSame + nSameEnd + 1 >= b.size();
}

// A surname this long or longer still brings its person to mind with one
// letter changed after the same first name; a shorter one then reads as
// another name (Jan Kos, Jan Łoś).
constexpr std::size_t s_nNearSurnameLength = 5;

class CWellKnownNames
{
public:
    // wellKnown: "First Last" lines, middle names allowed; mostFamous: surnames.
    CWellKnownNames(const std::vector<std::string>& wellKnown, const std::vector<std::string>& mostFamous)
    {
        for (const std::string& strPerson : wellKnown) {
            std::vector<std::string> words;
            for (std::size_t nStart = 0; nStart < strPerson.size();) {
                const std::size_t nEnd = std::min(strPerson.find(' ', nStart), strPerson.size());
                if (nEnd > nStart)
                    words.push_back(strPerson.substr(nStart, nEnd - nStart));
                nStart = nEnd + 1;
            }
            if (words.size() < 2)
                continue;
            // Any given name of the person, also each of a hyphenated one, with
            // the last word as the surname.
            std::set<std::string> givenNames;
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                const std::string strName = Folded(words[i]);
                givenNames.insert(strName);
                for (std::size_t nStart = 0; nStart < strName.size();) {
                    const std::size_t nEnd = std::min(strName.find('-', nStart), strName.size());
                    givenNames.insert(strName.substr(nStart, nEnd - nStart));
                    nStart = nEnd + 1;
                }
            }
            for (const std::string& strName : givenNames)
                for (const std::string& strKey : SurnameKeys(words.back()))
                    m_byFirstName[strName].push_back({ strKey, strPerson });
        }
        for (const std::string& strSurname : mostFamous)
            for (const std::string& strKey : SurnameKeys(strSurname))
                m_mostFamous.push_back({ strKey, strSurname });
    }

    // What the pair brings to mind, one line each; empty when nothing.
    std::vector<std::string> Clashes(const std::string& strFirstName, const std::string& strSurname) const
    {
        std::vector<std::string> clashes;
        const std::set<std::string> keys = SurnameKeys(strSurname);
        const auto found = m_byFirstName.find(Folded(strFirstName));
        if (found != m_byFirstName.end())
            for (const Entry& entry : found->second)
                for (const std::string& strKey : keys)
                    if (strKey == entry.strKey
                        || (entry.strKey.size() >= s_nNearSurnameLength && WithinOneEdit(strKey, entry.strKey))) {
                        clashes.push_back(strFirstName + " " + strSurname + " brings to mind " + entry.strName);
                        break;
                    }
        return clashes;
    }

    std::vector<std::string> SurnameClashes(const std::string& strSurname) const
    {
        std::vector<std::string> clashes;
        const std::set<std::string> keys = SurnameKeys(strSurname);
        for (const Entry& entry : m_mostFamous)
            for (const std::string& strKey : keys)
                if (WithinOneEdit(strKey, entry.strKey)) {
                    clashes.push_back(strSurname + " is one letter from " + entry.strName);
                    break;
                }
        return clashes;
    }

private:
    struct Entry
    {
        std::string strKey;
        std::string strName;
    };
    std::map<std::string, std::vector<Entry>> m_byFirstName;
    std::vector<Entry> m_mostFamous;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string strJoined;
    for (const std::string& strLine : lines)
        strJoined += "  " + strLine + "\n";
    return strJoined;
}

// The lists kept beside this test, at least 1,500 people.
CWellKnownNames ListsBesideTheTest()
{
    const std::vector<std::string> wellKnown = NameLines(ReadFileText(MEROVIL_NAME_LISTS "well-known-people.txt"));
    const std::vector<std::string> mostFamous = NameLines(ReadFileText(MEROVIL_NAME_LISTS "most-famous-surnames.txt"));
    EXPECT_GE(std::set<std::string>(wellKnown.begin(), wellKnown.end()).size(), 1500u);
    return CWellKnownNames(wellKnown, mostFamous);
}
} // namespace

TEST(NameClash, MatchesNamesAsAPolishReaderWould)
{
    const CWellKnownNames names({ "Agnieszka Radwańska", "Urszula Dudziak", "Maria Skłodowska-Curie",
                                    "Irena Sendlerowa", "Jan Krzysztof Bielecki", "Jerzy Kukuczka", "Jan Kos" },
        { "Stoch", "Żyła" });
    const struct
    {
        const char* pszFirstName;
        const char* pszSurname;
        bool bClash;
    } cases[] = {
        { "Agnieszka", "Radwański", true }, // the masculine form of her surname
        { "AGNIESZKA", "radwanska", true }, // letter case and Polish letters
        { "Urszula", "Dudzik", true }, // one letter away
        { "Urszula", "Dudek", false }, // two letters away
        { "Maria", "Curie", true }, // one part of a double surname
        { "Irena", "Sendler", true }, // the name behind -owa
        { "Krzysztof", "Bielecki", true }, // a middle name
        { "Jerzy", "Kowal", false }, { "Anna", "Radwański", false }, // another first name
        { "Jan", "Kos", true }, { "Jan", "Łoś", false }, // one letter from a short surname reads as another name
    };
    for (const auto& c : cases)
        EXPECT_EQ(!names.Clashes(c.pszFirstName, c.pszSurname).empty(), c.bClash)
            << c.pszFirstName << " " << c.pszSurname;

    EXPECT_FALSE(names.SurnameClashes("Stach").empty());
    EXPECT_FALSE(names.SurnameClashes("Żyłka").empty());
    EXPECT_FALSE(names.SurnameClashes("stoch").empty());
    EXPECT_TRUE(names.SurnameClashes("Stochmal").empty());
    EXPECT_TRUE(names.SurnameClashes("Żak").empty());
}

// Names a language review took out of the base: the lists keep them out.
TEST(NameClash, ListsKeepOutTheNamesTakenOut)
{
    const CWellKnownNames names = ListsBesideTheTest();
    const std::pair<const char*, const char*> pairs[]
        = { { "Katarzyna", "Wilk" }, { "Anna", "Popek" }, { "Paweł", "Kozioł" }, { "Aleksandra", "Król" },
              { "Jan", "Żbik" }, { "Waldemar", "Łysiak" }, { "Natalia", "Przybysz" }, { "Stanisław", "Paluch" },
              { "Wojciech", "Polak" }, { "Urszula", "Dudzik" }, { "Andrzej", "Stasiak" }, { "Olgierd", "Jaros" } };
    for (const auto& [pszFirstName, pszSurname] : pairs)
        EXPECT_FALSE(names.Clashes(pszFirstName, pszSurname).empty()) << pszFirstName << " " << pszSurname;
    for (const char* pszSurname : { "Stach", "Żyłka", "Kowalczuk", "Krawczak", "Buczek", "Kołacz", "Machnik", "Gajda" })
        EXPECT_FALSE(names.SurnameClashes(pszSurname).empty()) << pszSurname;
}

TEST(NameClash, ShippedNamesNameNoWellKnownPerson)
{
    const CWellKnownNames names = ListsBesideTheTest();

    std::vector<std::string> firstNames;
    for (const std::string& strLine : NameLines(DataFileAsUtf8(MEROVIL_SHIPPED_DATA "Imiona.frd")))
        if (!strLine.starts_with("{"))
            firstNames.push_back(strLine);
    const std::vector<std::string> surnames = NameLines(DataFileAsUtf8(MEROVIL_SHIPPED_DATA "Nazw.frd"));
    ASSERT_GT(firstNames.size(), 100u);
    ASSERT_GT(surnames.size(), 100u);

    std::vector<std::string> clashes;
    for (const std::string& strSurname : surnames) {
        for (const std::string& strClash : names.SurnameClashes(strSurname))
            clashes.push_back(strClash);
        for (const std::string& strFirstName : firstNames)
            for (const std::string& strClash : names.Clashes(strFirstName, strSurname))
                clashes.push_back(strClash);
    }
    EXPECT_TRUE(clashes.empty()) << clashes.size() << " clashes:\n" << Joined(clashes);
}

// The manual's example report is one the shipped base can give: its names
// and descriptions are in the data files.
TEST(ManualExample, ComesFromTheShippedBase)
{
    const std::string strManual = ReadFileText(MEROVIL_MANUAL);
    const std::string strStart = "<pre class=\"zawijaj\"><code>----------===[ 1 ]===";
    const std::size_t nStart = strManual.find(strStart);
    ASSERT_NE(nStart, std::string::npos);
    const std::vector<std::string> report
        = NameLines(strManual.substr(nStart, strManual.find("</code></pre>", nStart) - nStart));

    const std::vector<std::string> firstNames = NameLines(DataFileAsUtf8(MEROVIL_SHIPPED_DATA "Imiona.frd"));
    const std::vector<std::string> surnames = NameLines(DataFileAsUtf8(MEROVIL_SHIPPED_DATA "Nazw.frd"));
    const std::vector<std::string> texts = NameLines(DataFileAsUtf8(MEROVIL_SHIPPED_DATA "Opis.frd"));
    auto Holds = [](const std::vector<std::string>& lines, const std::string& strLine) {
        return std::find(lines.begin(), lines.end(), strLine) != lines.end();
    };
    const std::string strNameLabel = "Imię i nazwisko: ";
    int nContacts = 0;
    for (std::size_t i = 0; i + 2 < report.size(); ++i) {
        if (!report[i].starts_with(strNameLabel))
            continue;
        ++nContacts;
        const std::string strName = report[i].substr(strNameLabel.size());
        const std::size_t nSpace = strName.find(' ');
        EXPECT_TRUE(Holds(firstNames, strName.substr(0, nSpace))) << strName;
        EXPECT_TRUE(Holds(surnames, strName.substr(nSpace + 1))) << strName;
        EXPECT_TRUE(Holds(texts, report[i + 2])) << report[i + 2];
    }
    EXPECT_GE(nContacts, 3);
}
