/*
 * Straightforward counterparts that the benchmarks check against and time: a loader that reads the
 * three base files line by line into strings and per-level lists and compares its tables with a
 * CContactBase, a UTF-8 conversion by a byte table, and a contact generation over a loaded
 * CContactBase that writes the report to a sink in 64 KB blocks. The generation takes its draws
 * from the caller's CRandomSource in a fixed order per accepted contact: level, position in the
 * pool, chance, reliability, sex (only for 'n'), surname, first name. It keeps its pools either as
 * sorted vectors that erase drawn entries or as whole vectors with a Fenwick tree of the entries
 * still present.
 */
#include "Straightforward.h"

#include "base/ContactBase.h"
#include "generation/LevelCurve.h"
#include "generation/ReportWriter.h"
#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/RandomSource.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <utility>

namespace
{
// A header's tags as first written: a lower-cased copy searched with
// std::string::find and each value read with sscanf ("%d-%d", "%c", "%i").
// Right for the benchmark's bases, whose numbers all fit an int.
struct PlainTags
{
    // Defaults kept when a tag is missing or sscanf matches nothing: levels 1 to 10, sex 'n',
    // chance 100.
    int nLevelFrom = 1;
    int nLevelTo = 10;
    char cSex = 'n';
    int nChance = 100;

    explicit PlainTags(const std::string& strHeader)
    {
        // Lower-casing lets "Poziom:" match; the offsets 7, 5 and 7 skip the tags' own lengths.
        // With "poziom: 4" only nLevelFrom is set and nLevelTo stays 10. "%i" reads 0x10 as 16 and
        // 010 as 8, and "%c" takes the very next character, even a space.
        const std::string line = ToLowerAscii(strHeader);
        if (const std::size_t nAt = line.find("poziom:"); nAt != std::string::npos)
            std::sscanf(line.c_str() + nAt + 7, "%d-%d", &nLevelFrom, &nLevelTo);
        if (const std::size_t nAt = line.find("plec:"); nAt != std::string::npos)
            std::sscanf(line.c_str() + nAt + 5, "%c", &cSex);
        if (const std::size_t nAt = line.find("szansa:"); nAt != std::string::npos)
            std::sscanf(line.c_str() + nAt + 7, "%i", &nChance);
    }
};

bool IsSpace(char c)
{
    // The characters std::isspace accepts in the C locale, tested without a locale lookup.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Calls visit(line) for every trimmed content line of a file; false when it
// cannot be opened.
template <class Visit> bool ForEachLine(const std::string& strPath, Visit&& visit)
{
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        // A Ctrl-Z cuts its line and ends the file after that line; a NUL cuts only its line. For
        // "abc\x1Adef" the visitor gets "abc" and reading stops. npos is the largest size_t, so a
        // missing mark cuts nothing.
        const std::size_t nCtrlZ = line.find('\x1A');
        const bool bEnd = nCtrlZ != std::string::npos;
        line.resize(std::min({ line.size(), nCtrlZ, line.find('\0') }));
        // Trimmed before the '#' test, so indented comments and blank lines are skipped and every
        // visited line is non-empty, which lets the callers read line.front().
        line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), IsSpace));
        line.erase(std::find_if_not(line.rbegin(), line.rend(), IsSpace).base(), line.end());
        if (!line.empty() && line.front() != '#')
            visit(line);
        if (bEnd)
            break;
    }
    return true;
}
} // namespace

bool PlainBase::Load(const std::string& strDirectory)
{
    *this = PlainBase();
    if (!ForEachLine(strDirectory + "Nazw.frd", [&](const std::string& line) { surnames.push_back(line); }))
        return false;

    // Names before the first {meskie} or {zenskie} line are dropped; the section lines match in
    // any case, and another brace line keeps the current section.
    std::vector<std::string>* pSection = nullptr;
    const bool bNames = ForEachLine(strDirectory + "Imiona.frd", [&](const std::string& line) {
        if (line.front() != '{') {
            if (pSection != nullptr)
                pSection->push_back(line);
        } else if (ToLowerAscii(line) == "{meskie}") {
            pSection = &maleNames;
        } else if (ToLowerAscii(line) == "{zenskie}") {
            pSection = &femaleNames;
        }
    });
    if (!bNames)
        return false;

    // One text after a header, then an optional female text; further lines are ignored until the
    // next '@'. A header with no text is replaced by the next header, and its tags are parsed only
    // when its text arrives, with levels clamped, so "poziom: 0-12" gives 1 to 10.
    enum class State
    {
        Outside,
        AfterHeader,
        AfterText
    } state
        = State::Outside;
    std::string header;
    const bool bDescriptions = ForEachLine(strDirectory + "Opis.frd", [&](const std::string& line) {
        if (line.front() == '@') {
            header = line;
            state = State::AfterHeader;
        } else if (state == State::AfterHeader) {
            const PlainTags tags(header);
            descriptions.push_back({ std::clamp(tags.nLevelFrom, 1, 10), std::clamp(tags.nLevelTo, 1, 10), tags.cSex,
                tags.nChance, line, {}, false });
            state = State::AfterText;
        } else if (state == State::AfterText) {
            descriptions.back().strFemaleText = line;
            descriptions.back().bFemaleText = true;
            state = State::Outside;
        }
    });
    if (!bDescriptions)
        return false;

    // A description whose clamped range runs backwards, such as 8 to 3, enters no level; j
    // ascends, so each level's list is sorted.
    for (int j = 0; j < static_cast<int>(descriptions.size()); ++j)
        for (int nLevel = descriptions[static_cast<std::size_t>(j)].nLevelFrom;
             nLevel <= descriptions[static_cast<std::size_t>(j)].nLevelTo; ++nLevel)
            levelIndex[nLevel].push_back(j);
    return true;
}

bool PlainBase::SameAs(const CContactBase& base) const
{
    // Counts first, then each name in order, with get reading the same position from the base.
    const auto sameNames = [&](const std::vector<std::string>& names, int nCount, auto&& get) {
        if (static_cast<int>(names.size()) != nCount)
            return false;
        for (int i = 0; i < nCount; ++i)
            if (names[static_cast<std::size_t>(i)] != get(i))
                return false;
        return true;
    };
    if (!sameNames(surnames, base.GetSurnameCount(), [&](int i) { return base.GetSurname(i); })
        || !sameNames(maleNames, base.GetFirstNameCount('m'), [&](int i) { return base.GetFirstName('m', i); })
        || !sameNames(femaleNames, base.GetFirstNameCount('k'), [&](int i) { return base.GetFirstName('k', i); })
        || static_cast<int>(descriptions.size()) != base.GetDescriptionCount())
        return false;
    // A null pszFemaleText stands for no female text, so the texts are compared only when both
    // sides have one.
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const Description& plain = descriptions[static_cast<std::size_t>(j)];
        const ContactDescription& ours = base.GetDescription(j);
        if (plain.nLevelFrom != ours.nLevelFrom || plain.nLevelTo != ours.nLevelTo || plain.cSex != ours.cSex
            || plain.nChance != ours.nChance || plain.strText != ours.pszText
            || plain.bFemaleText != (ours.pszFemaleText != nullptr)
            || (plain.bFemaleText && plain.strFemaleText != ours.pszFemaleText))
            return false;
    }
    // With the ranges equal, so are the descriptions of each level.
    for (int nLevel = 1; nLevel <= 10; ++nLevel)
        if (base.GetLevelCount(nLevel) != static_cast<int>(levelIndex[nLevel].size()))
            return false;
    return true;
}

namespace
{
// The descriptions that fit a level, ascending.
std::vector<int> LevelIndex(const CContactBase& base, int nLevel)
{
    // A linear scan per level; the ascending order is what the pools' lower_bound in Withdraw
    // relies on.
    std::vector<int> index;
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const CContactBase::DrawFields& fields = base.GetDrawFields(j);
        if (fields.nLevelFrom <= nLevel && nLevel <= fields.nLevelTo)
            index.push_back(j);
    }
    return index;
}

struct PlainContact
{
    int nSurnameIndex = 0;
    int nFirstNameIndex = 0;
    char cSex = 'n';
    int nSpecialAbility = 1;
    int nReliability = 1;
    const char* pszText = nullptr;
};

// A level's index with the drawn ones erased.
class CVectorPool
{
public:
    // At(k) is the k-th entry still present; Withdraw ignores a description that is absent or
    // already erased, and its erase shifts the tail.
    explicit CVectorPool(std::vector<int> index)
        : m_index(std::move(index))
    { }
    int Size() const { return static_cast<int>(m_index.size()); }
    int At(int k) const { return m_index[static_cast<std::size_t>(k)]; }
    void Withdraw(int nDescription)
    {
        const auto it = std::lower_bound(m_index.begin(), m_index.end(), nDescription);
        if (it != m_index.end() && *it == nDescription)
            m_index.erase(it);
    }

private:
    std::vector<int> m_index;
};

// A level's index, whole, with a Fenwick tree counting the positions still
// present; the k-th by the usual descent, a withdrawn one found by binary search.
class CFenwickPool
{
public:
    // The tree is 1-based and starts with a count of 1 per position, built in one pass by adding
    // each node into its parent i plus its lowest set bit (~i + 1 is -i). For four entries this
    // leaves 1, 2, 1, 4.
    explicit CFenwickPool(std::vector<int> index)
        : m_index(std::move(index))
        , m_present(m_index.size(), 1)
        , m_tree(m_index.size() + 1, 0)
        , m_nSize(static_cast<int>(m_index.size()))
    {
        for (std::size_t i = 1; i < m_tree.size(); ++i) {
            m_tree[i] += 1;
            const std::size_t nParent = i + (i & (~i + 1));
            if (nParent < m_tree.size())
                m_tree[nParent] += m_tree[i];
        }
        // The largest power of two not above the size, or 1 for an empty index, where the descent
        // then never moves.
        m_nTopStep = 1;
        while (m_nTopStep * 2 <= m_index.size())
            m_nTopStep *= 2;
    }
    int Size() const { return m_nSize; }
    // Finds the longest prefix holding fewer than k + 1 present entries; the entry right after it
    // is the wanted one, at zero-based m_index[nPos]. Example: {3, 5, 9, 12} with 5 withdrawn,
    // At(1): step 4 has 3, not below 2; step 2 has 1, so nPos is 2 and one is wanted; step 1 has
    // 1, not below 1; the result is 9. k must be below Size().
    int At(int k) const
    {
        std::size_t nPos = 0;
        int nWanted = k + 1;
        for (std::size_t nStep = m_nTopStep; nStep > 0; nStep /= 2)
            if (nPos + nStep < m_tree.size() && m_tree[nPos + nStep] < nWanted) {
                nPos += nStep;
                nWanted -= m_tree[nPos];
            }
        return m_index[nPos];
    }
    void Withdraw(int nDescription)
    {
        const auto it = std::lower_bound(m_index.begin(), m_index.end(), nDescription);
        if (it == m_index.end() || *it != nDescription)
            return;
        const std::size_t nPos = static_cast<std::size_t>(it - m_index.begin());
        // Without this flag a second withdrawal would lower the size and the counts twice.
        if (!m_present[nPos])
            return;
        m_present[nPos] = 0;
        --m_nSize;
        for (std::size_t i = nPos + 1; i < m_tree.size(); i += i & (~i + 1))
            --m_tree[i];
    }

private:
    std::vector<int> m_index;
    std::vector<char> m_present;
    std::vector<int> m_tree;
    std::size_t m_nTopStep = 0;
    int m_nSize = 0;
};

// Windows-1250 bytes 80..FF in UTF-8, taken from the program's own
// conversion once (the table is not what is measured).
std::vector<std::string> Utf8Table()
{
    std::vector<std::string> table;
    for (int c = 0x80; c <= 0xFF; ++c)
        table.push_back(CodePage::Cp1250ToUtf8(std::string(1, static_cast<char>(c))));
    return table;
}

} // namespace

void PlainAppendUtf8(std::string_view cp1250, std::string& strOut)
{
    // Built on the first call; bytes below 0x80 are copied unchanged.
    static const std::vector<std::string> s_table = Utf8Table();
    for (const char c : cp1250)
        if (static_cast<unsigned char>(c) < 0x80)
            strOut += c;
        else
            strOut += s_table[static_cast<unsigned char>(c) - 0x80u];
}

namespace
{
// The report's text gathered in blocks of 64 KB for sink.
class CPlainReport
{
public:
    // Only a reference to sink is kept, so it must outlive the report. The 4 KB of slack covers
    // the append that pushes a block past 64 KB, as blocks are sent only once they reach that size
    // and AppendNumber never sends.
    CPlainReport(const PlainSink& sink, bool bUtf8)
        : m_sink(sink)
        , m_bUtf8(bUtf8)
    {
        m_block.reserve(s_nBlock + 4096);
        if (bUtf8)
            m_converted.reserve(3 * (s_nBlock + 4096));
    }

    void Append(std::string_view text)
    {
        m_block += text;
        if (m_block.size() >= s_nBlock)
            Flush();
    }
    void AppendNumber(int n)
    {
        char szDigits[16];
        const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, n);
        m_block.append(szDigits, result.ptr);
    }
    void Flush()
    {
        // With nothing gathered nothing is sent, so an empty report never calls sink.
        if (m_block.empty())
            return;
        if (m_bUtf8) {
            m_converted.clear();
            PlainAppendUtf8(m_block, m_converted);
            m_sink(m_converted);
        } else {
            m_sink(m_block);
        }
        m_block.clear();
    }

private:
    static constexpr std::size_t s_nBlock = std::size_t { 64 } * 1024;

    const PlainSink& m_sink;
    bool m_bUtf8;
    std::string m_block;
    std::string m_converted;
};

template <class Pool>
void Generate(const CContactBase& base, const LevelCurve& special, const LevelCurve& reliability, bool bUseChances,
    CRandomSource& random, int nCount, bool bUtf8, const PlainSink& sink)
{
    // One level per possible raw draw, so each contact's level and reliability cost a single table
    // read rather than a curve lookup.
    std::vector<int> specialLevel(CRandomSource::s_nRandMax + 1);
    std::vector<int> reliabilityLevel(CRandomSource::s_nRandMax + 1);
    for (int k = 0; k <= CRandomSource::s_nRandMax; ++k) {
        specialLevel[static_cast<std::size_t>(k)] = special.GetLevel(k * CRandomSource::s_dUnitStep);
        reliabilityLevel[static_cast<std::size_t>(k)] = reliability.GetLevel(k * CRandomSource::s_dUnitStep);
    }
    // Only levels between those of the lowest and the highest draw can come up; other levels get
    // empty pools.
    const int nSpanFrom = std::min(specialLevel.front(), specialLevel.back());
    const int nSpanTo = std::max(specialLevel.front(), specialLevel.back());
    int nEligible = 0;
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const ContactDescription& description = base.GetDescription(j);
        // True when the description's range overlaps the span. With a span of 3 to 7, ranges 1 to
        // 2 and 8 to 10 fail and 1 to 4 counts.
        if (description.nLevelFrom < nSpanFrom ? description.nLevelTo >= nSpanFrom : description.nLevelFrom <= nSpanTo)
            ++nEligible;
    }
    // Each accepted description is withdrawn, so no more than nEligible contacts can be made; a
    // negative count gives none.
    const int nPlanned = std::max(std::min(nCount, nEligible), 0);

    std::vector<Pool> pools;
    for (int nLevel = 0; nLevel <= 10; ++nLevel)
        pools.emplace_back(nLevel >= nSpanFrom && nLevel <= nSpanTo ? LevelIndex(base, nLevel) : std::vector<int>());

    std::vector<PlainContact> contacts;
    contacts.reserve(static_cast<std::size_t>(nPlanned));
    while (static_cast<int>(contacts.size()) < nPlanned) {
        // An empty pool costs one draw and the level is drawn again; a description refused by its
        // chance stays in its pools. A chance of 30 is kept on draws 0 to 29.
        const int nLevel = specialLevel[static_cast<std::size_t>(random.Next())];
        Pool& pool = pools[static_cast<std::size_t>(nLevel)];
        if (pool.Size() == 0)
            continue;
        const int nChosen = pool.At(random.NextBelow(pool.Size()));
        const ContactDescription& description = base.GetDescription(nChosen);
        if (bUseChances && description.nChance < 100 && description.nChance <= random.NextBelow(100))
            continue;
        // Withdrawn from every level of its range, so it cannot come up again at another level.
        for (int nRangeLevel = description.nLevelFrom; nRangeLevel <= description.nLevelTo; ++nRangeLevel)
            pools[static_cast<std::size_t>(nRangeLevel)].Withdraw(nChosen);

        PlainContact contact;
        contact.nSpecialAbility = nLevel;
        contact.nReliability = reliabilityLevel[static_cast<std::size_t>(random.Next())];
        contact.pszText = description.pszText;
        contact.cSex = description.cSex;
        if (contact.cSex == 'n') {
            // Only a description of sex 'n' draws a sex, and only a female contact drawn so uses
            // the female text.
            contact.cSex = random.NextUnit() < 0.5 ? 'm' : 'k';
            if (contact.cSex == 'k' && description.pszFemaleText != nullptr)
                contact.pszText = description.pszFemaleText;
        }
        contact.nSurnameIndex = random.NextBelow(base.GetSurnameCount());
        contact.nFirstNameIndex = random.NextBelow(base.GetFirstNameCount(contact.cSex));
        contacts.push_back(contact);
    }
    // Highest special ability first; stable, so equal levels keep their draw order.
    std::stable_sort(contacts.begin(), contacts.end(),
        [](const PlainContact& a, const PlainContact& b) { return a.nSpecialAbility > b.nSpecialAbility; });

    CPlainReport report(sink, bUtf8);
    int nNumber = 0;
    for (const PlainContact& contact : contacts) {
        // The fixed text is in Windows-1250 and converted only when bUtf8 is set.
        report.Append("----------===[ ");
        report.AppendNumber(++nNumber);
        report.Append(" ]===----------\r\nImi\xEA i nazwisko: ");
        report.Append(base.GetFirstName(contact.cSex, contact.nFirstNameIndex));
        report.Append(" ");
        report.Append(base.GetSurname(contact.nSurnameIndex));
        report.Append("\r\nZdolno\x9C\xE6 Specjalna [");
        report.AppendNumber(contact.nSpecialAbility);
        report.Append("]  Wiarygodno\x9C\xE6 [");
        report.AppendNumber(contact.nReliability);
        report.Append("]  P\xB3"
                      "e\xE6 [");
        report.Append(std::string_view(&contact.cSex, 1));
        report.Append("]\r\n");
        report.Append(contact.pszText);
        report.Append("\r\n\r\n");
    }
    // The shortage note follows the contacts only when fewer than asked could be made.
    if (nPlanned < nCount)
        report.Append(CReportWriter::s_pszShortage);
    // Sends the last partial block.
    report.Flush();
}
} // namespace

void PlainGenerate(const CContactBase& base, const LevelCurve& special, const LevelCurve& reliability, bool bUseChances,
    CRandomSource& random, int nCount, PlainPools pools, bool bUtf8, const PlainSink& sink)
{
    // Both instantiations share the generation code; only the pool type differs.
    if (pools == PlainPools::Vector)
        Generate<CVectorPool>(base, special, reliability, bUseChances, random, nCount, bUtf8, sink);
    else
        Generate<CFenwickPool>(base, special, reliability, bUseChances, random, nCount, bUtf8, sink);
}
