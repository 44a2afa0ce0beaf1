#include "base/HeaderCheck.h"

#include "base/FileFindings.h"
#include "platform/Scan.h"

#include <algorithm>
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return FoldLetter(static_cast<unsigned char>(c)) != 0;
}

// What stands between two numbers of a level tag in place of its dash, as
// people type it; nullptr when it is none of these.
const char* RangeLookalike(std::string_view gap)
{
    while (!gap.empty() && Scan::IsSpace(gap.front()))
        gap.remove_prefix(1);
    while (!gap.empty() && Scan::IsSpace(gap.back()))
        gap.remove_suffix(1);
    // En dash and em dash in Windows-1250, and in UTF-8 in a file read as Windows-1250.
    for (const std::string_view dash : { "\x96", "\x97", "\xE2\x80\x93", "\xE2\x80\x94" })
        if (gap == dash)
            return "a long dash";
    if (gap == ".." || gap == "..." || gap == "\x85")
        return "dots";
    if (gap == "," || gap == ";" || gap == "/")
        return gap == "," ? "a comma" : gap == ";" ? "a semicolon" : "a slash";
    if (!gap.empty() && std::all_of(gap.begin(), gap.end(), [](char c) { return IsLetter(c) || c == ' '; }))
        return "a word";
    return nullptr;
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
    check.CheckLookalikes();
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

// Values people write that the loader reads as something else, though the
// tag is found and a number is read.
void CHeaderCheck::CheckLookalikes()
{
    if (m_tags.nLevelTagAt != std::string_view::npos && m_tags.bLevelFromRead && !m_tags.bLevelDash
        && !m_tags.bSpaceBeforeDash) {
        const std::string_view rest = m_svHeader.substr(m_tags.nLevelTagAt + HeaderTags::s_szLevelTag.size());
        int nFrom = 0;
        const std::string_view after = rest.substr(Scan::Int(rest, nFrom));
        const std::string strRead = ": the levels are read as " + std::to_string(m_tags.nLevelFrom) + " to "
            + std::to_string(m_tags.nLevelTo);
        // The next number, if it comes before the next tag.
        const auto nDigit = static_cast<std::size_t>(std::find_if(after.begin(), after.end(), [](char c) {
            return IsDigit(c) || c == ':' || c == '=';
        }) - after.begin());
        if (!after.empty() && (after.front() == 'o' || after.front() == 'O')) {
            Add(DataFindingKind::MisreadTagValue,
                "level tag has the letter O after " + std::to_string(nFrom) + ", not the digit 0" + strRead);
        } else if (nDigit < after.size() && nDigit <= 12 && IsDigit(after[nDigit])) {
            if (const char* pszWhat = RangeLookalike(after.substr(0, nDigit))) {
                int nTo = 0;
                const std::size_t nWritten = rest.size() - after.size() + nDigit + Scan::Int(after.substr(nDigit), nTo);
                Add(DataFindingKind::MisreadTagValue,
                    "level tag "
                        + CFileFindings::Quote(
                            m_svHeader.substr(m_tags.nLevelTagAt, HeaderTags::s_szLevelTag.size() + nWritten))
                        + " has " + pszWhat + " between its levels where the loader wants '-'" + strRead + " (write "
                        + std::to_string(nFrom) + "-" + std::to_string(nTo) + ")");
            }
        }
    }

    if (m_tags.nChanceTagAt != std::string_view::npos) {
        const std::string_view rest = m_svHeader.substr(m_tags.nChanceTagAt + HeaderTags::s_szChanceTag.size());
        int nChance = 0;
        std::size_t nUsed = Scan::IntAuto(rest, nChance);
        if (!m_tags.bChanceRead) {
            while (nUsed < rest.size() && Scan::IsSpace(rest[nUsed]))
                ++nUsed;
        }
        const std::string_view after = rest.substr(nUsed);
        if (!after.empty() && (after.front() == 'o' || after.front() == 'O'))
            Add(DataFindingKind::MisreadTagValue,
                "chance has the letter O where a digit 0 may be meant"
                    + (m_tags.bChanceRead ? ": it is read as " + std::to_string(m_tags.nChance)
                                          : std::string(": the chance stays 100")));
        else if (m_tags.bChanceRead && after.size() > 1 && (after[0] == ',' || after[0] == '.') && IsDigit(after[1])) {
            const auto nFraction = static_cast<std::size_t>(
                std::find_if(after.begin() + 1, after.end(), [](char c) { return !IsDigit(c); }) - after.begin());
            Add(DataFindingKind::MisreadTagValue,
                "chance "
                    + CFileFindings::Quote(
                        m_svHeader.substr(m_tags.nChanceTagAt, HeaderTags::s_szChanceTag.size() + nUsed + nFraction))
                    + " is not a whole number: the chance is a whole percentage and is read as "
                    + std::to_string(m_tags.nChance));
        }
    }

    if (m_tags.nSexTagAt != std::string_view::npos && m_tags.bSexRead
        && (m_tags.cSex == 'm' || m_tags.cSex == 'k' || m_tags.cSex == 'n')) {
        const std::size_t nAt = m_tags.nSexTagAt + HeaderTags::s_szSexTag.size();
        std::size_t nEnd = nAt;
        while (nEnd < m_svHeader.size() && IsLetter(m_svHeader[nEnd]))
            ++nEnd;
        if (nEnd > nAt + 1)
            Add(DataFindingKind::MisreadTagValue,
                "sex tag holds the word " + CFileFindings::Quote(m_svHeader.substr(nAt, nEnd - nAt))
                    + ", of which only the first letter is read: the sex code is " + std::string(1, m_tags.cSex)
                    + " (write m, k or n)");
    }
}
