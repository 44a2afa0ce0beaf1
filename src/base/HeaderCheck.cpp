#include "base/HeaderCheck.h"

#include "base/FileFindings.h"

#include <array>
#include <optional>
#include <tuple>
#include <utility>

namespace
{
// Tag spelling. A near miss is a word of at least three letters, followed by
// optional blanks and ':' or '=', that equals a tag name or is one letter
// away from it (one letter added, left out or changed); Polish letters count
// as their plain Latin ones, so "płeć:" is a near miss of "plec:". Only a tag
// that the line does not hold correctly is looked for, and words without a
// ':' or '=' are never taken for tags.
struct TagName
{
    std::string_view name; // without the colon
    const char* pszConsequence; // what the loader does instead
};

constexpr std::string_view NameOf(std::string_view tag)
{
    return tag.substr(0, tag.size() - 1);
}

constexpr std::array<TagName, 3> kTags { {
    { NameOf(HeaderTags::s_szLevelTag), "the levels stay 1 to 10" },
    { NameOf(HeaderTags::s_szSexTag), "the sex code stays n" },
    { NameOf(HeaderTags::s_szChanceTag), "the chance stays 100" },
} };

// A Windows-1250 letter folded to plain lower-case ASCII; 0 for a non-letter.
char FoldLetter(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c);
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    switch (c) {
    case 0xB9:
    case 0xA5: return 'a'; // ą Ą
    case 0xE6:
    case 0xC6: return 'c'; // ć Ć
    case 0xEA:
    case 0xCA: return 'e'; // ę Ę
    case 0xB3:
    case 0xA3: return 'l'; // ł Ł
    case 0xF1:
    case 0xD1: return 'n'; // ń Ń
    case 0xF3:
    case 0xD3: return 'o'; // ó Ó
    case 0x9C:
    case 0x8C: return 's'; // ś Ś
    case 0x9F:
    case 0x8F:
    case 0xBF:
    case 0xAF: return 'z'; // ź Ź ż Ż
    default: return 0;
    }
}

bool WithinOneEdit(std::string_view a, std::string_view b)
{
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (a.size() == b.size())
        return a.substr(i + (i < a.size() ? 1 : 0)) == b.substr(i + (i < b.size() ? 1 : 0));
    return a.substr(i) == b.substr(i + 1);
}

// A word that may be meant as a tag: its letters folded, and where it and
// its separator (':' or '=', after optional blanks) lie in the line.
struct TagLikeWord
{
    std::string folded;
    std::size_t nStart = 0;
    std::size_t nEnd = 0; // just after the last letter
    std::size_t nSeparator = 0;
};

// The next word of three letters or more at or after p that a separator
// follows; p moves past every word looked at.
std::optional<TagLikeWord> NextTagLikeWord(std::string_view header, std::size_t& p)
{
    while (p < header.size()) {
        if (FoldLetter(static_cast<unsigned char>(header[p])) == 0) {
            ++p;
            continue;
        }
        TagLikeWord word;
        word.nStart = p;
        for (char cFolded; p < header.size() && (cFolded = FoldLetter(static_cast<unsigned char>(header[p]))) != 0; ++p)
            word.folded += cFolded;
        word.nEnd = p;
        word.nSeparator = p;
        while (word.nSeparator < header.size() && (header[word.nSeparator] == ' ' || header[word.nSeparator] == '\t'))
            ++word.nSeparator;
        if (word.folded.size() >= 3 && word.nSeparator < header.size()
            && (header[word.nSeparator] == ':' || header[word.nSeparator] == '='))
            return word;
    }
    return std::nullopt;
}
} // namespace

HeaderTags::LevelRange CHeaderCheck::Check(
    const std::string& strPath, int nLine, std::string_view header, CFileFindings& findings)
{
    CHeaderCheck check(strPath, nLine, header, findings);
    check.CheckLevelTag();
    check.CheckLevelRange();
    check.CheckSex();
    check.CheckChance();
    check.CheckTagSpelling();
    return check.m_tags.EffectiveLevels();
}

CHeaderCheck::CHeaderCheck(const std::string& strPath, int nLine, std::string_view header, CFileFindings& findings)
    : m_strPath(strPath)
    , m_nLine(nLine)
    , m_svHeader(header)
    , m_tags(HeaderTags::Read(header))
    , m_findings(findings)
{ }

void CHeaderCheck::Add(DataFindingKind kind, std::string strMessage)
{
    m_findings.Add(m_strPath, m_nLine, kind, std::move(strMessage));
}

// The level tag's numbers and dash as written.
void CHeaderCheck::CheckLevelTag()
{
    if (m_tags.nLevelTagAt == std::string_view::npos)
        return;
    if (!m_tags.bLevelFromRead)
        Add(DataFindingKind::UnreadableTagValue, "level tag 'poziom:' has no number after it: the levels stay 1 to 10");
    else if (m_tags.bLevelDash && !m_tags.bLevelToRead)
        Add(DataFindingKind::UnreadableTagValue, "level tag has no number after its dash: the upper level stays 10");
    else if (m_tags.bSpaceBeforeDash)
        Add(DataFindingKind::SpaceBeforeDash,
            "level tag has a space before its dash: the upper level is not read and stays 10");
}

// The levels read, whether or not a tag gave them.
void CHeaderCheck::CheckLevelRange()
{
    const HeaderTags::LevelRange levels = m_tags.EffectiveLevels();
    if (m_tags.IsLevelRangeReversed()) {
        std::string strMessage = "lower level " + std::to_string(m_tags.nLevelFrom) + " is above upper level "
            + std::to_string(m_tags.nLevelTo);
        if (!m_tags.bLevelToRead)
            strMessage += " (the tag gives no upper level, so it stays 10)";
        strMessage += ": the description fits no level and is never drawn";
        if (m_tags.nLevelFrom > 10 || m_tags.nLevelTo < 1)
            strMessage += " (a reversed range is not brought into 1 to 10)";
        Add(DataFindingKind::LevelsReversed, strMessage);
        return;
    }
    for (const auto& [nBound, pszWhich, nTakenAs] : { std::tuple { m_tags.nLevelFrom, "lower", levels.nFrom },
             std::tuple { m_tags.nLevelTo, "upper", levels.nTo } })
        if (nBound != nTakenAs)
            Add(DataFindingKind::LevelOutOfRange,
                std::string(pszWhich) + " level " + std::to_string(nBound) + " is outside 1 to 10 and is taken as "
                    + std::to_string(nTakenAs));
}

void CHeaderCheck::CheckSex()
{
    if (m_tags.nSexTagAt == std::string_view::npos)
        return;
    const unsigned char c = static_cast<unsigned char>(m_tags.cSex);
    if (!m_tags.bSexRead) {
        Add(DataFindingKind::UnreadableTagValue, "sex tag 'plec:' ends the line without a code: the sex code stays n");
    } else if (c != 'm' && c != 'k' && c != 'n') {
        std::string strCode;
        if (c == ' ')
            strCode = "a blank";
        else if (c == '\t')
            strCode = "a tab";
        else if (c < 0x20 || c == 0x7F)
            strCode = "the byte " + CFileFindings::Hex(c);
        else
            strCode.append(1, '\'').append(1, static_cast<char>(c)).append(1, '\'');
        Add(DataFindingKind::UnknownSex,
            "the sex code after 'plec:' is " + strCode
                + ", not m, k or n: it is printed as it stands and takes a female first name");
    }
}

void CHeaderCheck::CheckChance()
{
    if (m_tags.nChanceTagAt == std::string_view::npos)
        return;
    if (!m_tags.bChanceRead) {
        Add(DataFindingKind::UnreadableTagValue, "chance tag 'szansa:' has no number after it: the chance stays 100");
        return;
    }
    if (m_tags.IsOctalChance())
        Add(DataFindingKind::OctalChance,
            "chance '" + std::string(m_svHeader.substr(m_tags.nChanceDigitsAt, m_tags.nChanceDigits))
                + "' has a leading 0 and is read as an octal number: " + std::to_string(m_tags.nChance));
    if (m_tags.nChance <= 0)
        Add(DataFindingKind::ChanceNeverPasses,
            "chance " + std::to_string(m_tags.nChance)
                + " is 0 or below: with chances on the description is never drawn");
    else if (m_tags.nChance > 100)
        Add(DataFindingKind::ChanceAlwaysPasses,
            "chance " + std::to_string(m_tags.nChance) + " is above 100: it always passes, as 100 does");
}

void CHeaderCheck::CheckTagSpelling()
{
    const bool bFound[3] = { m_tags.nLevelTagAt != std::string_view::npos, m_tags.nSexTagAt != std::string_view::npos,
        m_tags.nChanceTagAt != std::string_view::npos };
    bool bReported[3] = {};
    std::size_t p = 0;
    while (const std::optional<TagLikeWord> word = NextTagLikeWord(m_svHeader, p)) {
        const std::string_view written = m_svHeader.substr(word->nStart, word->nSeparator + 1 - word->nStart);
        for (std::size_t t = 0; t < kTags.size(); ++t) {
            if (bFound[t] || bReported[t] || !WithinOneEdit(word->folded, kTags[t].name))
                continue;
            bReported[t] = true;
            const std::string strTag = std::string(kTags[t].name) + ":";
            if (word->folded == kTags[t].name && m_svHeader[word->nSeparator] == ':' && word->nSeparator > word->nEnd)
                Add(DataFindingKind::MisspeltTag,
                    "tag " + CFileFindings::Quote(written)
                        + " has a space before its colon and is not found: " + kTags[t].pszConsequence);
            else
                Add(DataFindingKind::MisspeltTag,
                    CFileFindings::Quote(written) + " is not a tag (did you mean '" + strTag
                        + "'?): " + kTags[t].pszConsequence);
        }
    }
}
