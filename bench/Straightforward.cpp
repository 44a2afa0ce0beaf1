#include "Straightforward.h"

#include "base/ContactBase.h"
#include "generation/LevelCurve.h"
#include "generation/ReportWriter.h"
#include "platform/AsciiCase.h"
#include "platform/RandomSource.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
// A header's tags as first written: a lower-cased copy searched with
// std::string::find and each value read with sscanf ("%d-%d", "%c", "%i").
// Right for the benchmark's bases, whose numbers all fit an int.
struct PlainTags
{
    int nLevelFrom = 1;
    int nLevelTo = 10;
    char cSex = 'n';
    int nChance = 100;

    explicit PlainTags(const std::string& strHeader)
    {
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
        const std::size_t nCtrlZ = line.find('\x1A');
        const bool bEnd = nCtrlZ != std::string::npos;
        line.resize(std::min({ line.size(), nCtrlZ, line.find('\0') }));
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

    for (int j = 0; j < static_cast<int>(descriptions.size()); ++j)
        for (int nLevel = descriptions[static_cast<std::size_t>(j)].nLevelFrom;
             nLevel <= descriptions[static_cast<std::size_t>(j)].nLevelTo; ++nLevel)
            levelIndex[nLevel].push_back(j);
    return true;
}

bool PlainBase::SameAs(const CContactBase& base) const
{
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
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const Description& plain = descriptions[static_cast<std::size_t>(j)];
        const ContactDescription& ours = base.GetDescription(j);
        if (plain.nLevelFrom != ours.nLevelFrom || plain.nLevelTo != ours.nLevelTo || plain.cSex != ours.cSex
            || plain.nChance != ours.nChance || plain.strText != ours.pszText
            || plain.bFemaleText != (ours.pszFemaleText != nullptr)
            || (plain.bFemaleText && plain.strFemaleText != ours.pszFemaleText))
            return false;
    }
    for (int nLevel = 1; nLevel <= 10; ++nLevel) {
        const std::vector<int> ours(
            base.GetLevelIndex(nLevel), base.GetLevelIndex(nLevel) + base.GetLevelCount(nLevel));
        if (ours != levelIndex[nLevel])
            return false;
    }
    return true;
}

namespace
{
struct PlainContact
{
    int nSurnameIndex = 0;
    int nFirstNameIndex = 0;
    char cSex = 'n';
    int nSpecialAbility = 1;
    int nReliability = 1;
    const char* pszText = nullptr;
};
} // namespace

std::string PlainGenerate(const CContactBase& base, const LevelCurve& special, const LevelCurve& reliability,
    bool bUseChances, CRandomSource& random, int nCount)
{
    const int nSpanFrom = special.GetLevel(0.0);
    const int nSpanTo = special.GetLevel(1.0);
    int nEligible = 0;
    for (int j = 0; j < base.GetDescriptionCount(); ++j) {
        const ContactDescription& description = base.GetDescription(j);
        if (description.nLevelFrom < nSpanFrom ? description.nLevelTo >= nSpanFrom : description.nLevelFrom <= nSpanTo)
            ++nEligible;
    }
    const int nPlanned = std::max(std::min(nCount, nEligible), 0);

    std::set<int> pools[11];
    for (int nLevel = nSpanFrom; nLevel <= nSpanTo; ++nLevel)
        pools[nLevel].insert(base.GetLevelIndex(nLevel), base.GetLevelIndex(nLevel) + base.GetLevelCount(nLevel));

    std::vector<PlainContact> contacts;
    while (static_cast<int>(contacts.size()) < nPlanned) {
        const int nLevel = special.GetLevel(random.NextUnit());
        std::set<int>& pool = pools[nLevel];
        if (pool.empty())
            continue;
        const int nChosen = *std::next(pool.begin(), random.NextBelow(static_cast<int>(pool.size())));
        const ContactDescription& description = base.GetDescription(nChosen);
        if (bUseChances && description.nChance < 100 && description.nChance <= random.NextBelow(100))
            continue;
        for (int nRangeLevel = description.nLevelFrom; nRangeLevel <= description.nLevelTo; ++nRangeLevel)
            pools[nRangeLevel].erase(nChosen);

        PlainContact contact;
        contact.nSpecialAbility = nLevel;
        contact.nReliability = reliability.GetLevel(random.NextUnit());
        contact.pszText = description.pszText;
        contact.cSex = description.cSex;
        if (contact.cSex == 'n') {
            contact.cSex = random.NextUnit() < 0.5 ? 'm' : 'k';
            if (contact.cSex == 'k' && description.pszFemaleText != nullptr)
                contact.pszText = description.pszFemaleText;
        }
        contact.nSurnameIndex = random.NextBelow(base.GetSurnameCount());
        contact.nFirstNameIndex = random.NextBelow(base.GetFirstNameCount(contact.cSex));
        contacts.push_back(contact);
    }
    std::stable_sort(contacts.begin(), contacts.end(),
        [](const PlainContact& a, const PlainContact& b) { return a.nSpecialAbility > b.nSpecialAbility; });

    std::string strReport;
    int nNumber = 0;
    for (const PlainContact& contact : contacts) {
        strReport += "----------===[ " + std::to_string(++nNumber) + " ]===----------\r\nImi\xEA i nazwisko: ";
        strReport += std::string(base.GetFirstName(contact.cSex, contact.nFirstNameIndex)) + " "
            + std::string(base.GetSurname(contact.nSurnameIndex));
        strReport += "\r\nZdolno\x9C\xE6 Specjalna [" + std::to_string(contact.nSpecialAbility)
            + "]  Wiarygodno\x9C\xE6 [" + std::to_string(contact.nReliability) + "]  P\xB3" + "e\xE6 [" + contact.cSex
            + "]\r\n" + contact.pszText + "\r\n\r\n";
    }
    if (nPlanned < nCount)
        strReport += CReportWriter::s_pszShortage;
    return strReport;
}
