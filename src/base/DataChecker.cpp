#include "base/DataChecker.h"

#include "base/DataFile.h"
#include "base/DescriptionReader.h"
#include "base/FirstNameReader.h"
#include "base/HeaderTags.h"
#include "platform/AsciiCase.h"
#include "platform/Scan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>
#include <unordered_map>

namespace
{
// The findings of one file. A file that repeats one mistake thousands of
// times (a generated list, a file in the wrong format) would bury everything
// else, so each kind is listed s_nListed times and the rest only counted.
class CFileFindings final
{
public:
    static constexpr int s_nListed = 100;

    explicit CFileFindings(std::vector<DataFinding>& findings)
        : m_findings(findings)
        , m_nFirst(findings.size())
    { }
    CFileFindings(const CFileFindings&) = delete;
    CFileFindings& operator=(const CFileFindings&) = delete;

    void Add(const std::string& strPath, int nLine, DataFindingKind kind, std::string strMessage)
    {
        Count& count = m_counts[static_cast<std::size_t>(kind)];
        if (count.nListed < s_nListed) {
            ++count.nListed;
            m_findings.push_back(DataFinding { strPath, nLine, kind, std::move(strMessage) });
        } else if (count.nOmitted++ == 0) {
            count.strPath = strPath;
            count.nFirstOmittedLine = nLine;
        }
    }

    // Sorts the file's findings by line (file-wide ones, line 0, first) and
    // adds one line for each kind that was cut short.
    void Finish()
    {
        for (std::size_t nKind = 0; nKind < m_counts.size(); ++nKind) {
            const Count& count = m_counts[nKind];
            if (count.nOmitted > 0)
                m_findings.push_back(
                    DataFinding { count.strPath, count.nFirstOmittedLine, static_cast<DataFindingKind>(nKind),
                        "and " + std::to_string(count.nOmitted) + " more findings like the ones above, not listed" });
        }
        std::stable_sort(m_findings.begin() + static_cast<std::ptrdiff_t>(m_nFirst), m_findings.end(),
            [](const DataFinding& a, const DataFinding& b) { return a.nLine < b.nLine; });
    }

private:
    struct Count
    {
        int nListed = 0;
        long long nOmitted = 0;
        std::string strPath;
        int nFirstOmittedLine = 0;
    };

    std::vector<DataFinding>& m_findings;
    std::size_t m_nFirst;
    std::array<Count, static_cast<std::size_t>(DataFindingKind::EmptyTable) + 1> m_counts {};
};

// Data quoted in a message: long lines are cut, so that one finding stays one
// readable line.
std::string Quote(std::string_view text)
{
    constexpr std::size_t nMax = 60;
    std::string strQuoted = "'";
    strQuoted += text.substr(0, nMax);
    strQuoted += text.size() <= nMax ? "'" : "...'";
    return strQuoted;
}

std::string Hex(unsigned char c)
{
    char sz[3];
    std::snprintf(sz, sizeof sz, "%02X", c);
    return sz;
}

// Length of a valid UTF-8 multi-byte sequence at p (2..4), 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t p)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < text.size() && byte(i) >= lo && byte(i) <= hi;
    };
    const unsigned char c = byte(p);
    if (c >= 0xC2 && c <= 0xDF)
        return cont(p + 1) ? 2 : 0;
    if (c == 0xE0)
        return cont(p + 1, 0xA0) && cont(p + 2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return cont(p + 1) && cont(p + 2) ? 3 : 0;
    if (c == 0xED)
        return cont(p + 1, 0x80, 0x9F) && cont(p + 2) ? 3 : 0;
    if (c == 0xF0)
        return cont(p + 1, 0x90) && cont(p + 2) && cont(p + 3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return cont(p + 1) && cont(p + 2) && cont(p + 3) ? 4 : 0;
    if (c == 0xF4)
        return cont(p + 1, 0x80, 0x8F) && cont(p + 2) && cont(p + 3) ? 4 : 0;
    return 0;
}

// What all three files share: the bytes that the line rules never read, and
// the code page. Line numbers count LF bytes, as the line reader does.
void CheckBytes(const std::string& strPath, std::string_view bytes, CFileFindings& findings)
{
    const std::string_view text = CDataFile::UpToEndOfFile(bytes);
    if (text.size() < bytes.size()) {
        const std::string_view after = bytes.substr(text.size() + 1);
        if (std::any_of(after.begin(), after.end(), [](char c) { return !Scan::IsSpace(c); }))
            findings.Add(strPath, static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1,
                DataFindingKind::BytesAfterCtrlZ, "a Ctrl-Z byte (1A) ends the file here: what follows it is not read");
    }

    // Windows-1250 Polish text is almost never valid UTF-8, because its
    // letters are single high bytes; so a file that is valid UTF-8 throughout
    // and has a multi-byte sequence was saved in the wrong code page.
    int nLine = 1;
    int nFirstSequenceLine = 0;
    std::string strFirstSequence;
    bool bValid = true;
    for (std::size_t p = 0; p < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[p]);
        if (c == '\n') {
            ++nLine;
        } else if (c == '\0') {
            // One finding per line, however many NULs it holds.
            findings.Add(strPath, nLine, DataFindingKind::NulByte,
                "a NUL byte (00) cuts the line: the rest of the line is not read");
            const std::size_t nEnd = text.find('\n', p);
            if (nEnd == std::string_view::npos)
                break;
            p = nEnd;
            continue;
        } else if (c >= 0x80 && bValid) {
            const std::size_t nSequence = Utf8SequenceAt(text, p);
            if (nSequence == 0) {
                bValid = false;
            } else {
                if (nFirstSequenceLine == 0) {
                    nFirstSequenceLine = nLine;
                    for (std::size_t i = 0; i < nSequence; ++i)
                        strFirstSequence += (i > 0 ? " " : "") + Hex(static_cast<unsigned char>(text[p + i]));
                }
                p += nSequence;
                continue;
            }
        }
        ++p;
    }
    if (bValid && nFirstSequenceLine > 0)
        findings.Add(strPath, nFirstSequenceLine, DataFindingKind::LooksLikeUtf8,
            "the file looks like UTF-8 (bytes " + strFirstSequence
                + "), not Windows-1250: its Polish letters will come out wrong");
}

// Reports a line that repeats an earlier one of the same table.
class CDuplicates final
{
public:
    // The line number of the first occurrence, or 0 when text is new.
    int Add(std::string_view text, int nLine)
    {
        const auto [it, bNew] = m_firstLine.emplace(text, nLine);
        return bNew ? 0 : it->second;
    }

private:
    std::unordered_map<std::string_view, int> m_firstLine;
};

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

void CheckTagSpelling(
    const std::string& strPath, int nLine, std::string_view header, const HeaderTags& tags, CFileFindings& findings)
{
    const bool bFound[3] = { tags.nLevelTagAt != std::string_view::npos, tags.nSexTagAt != std::string_view::npos,
        tags.nChanceTagAt != std::string_view::npos };
    bool bReported[3] = {};
    std::size_t p = 0;
    while (p < header.size()) {
        if (FoldLetter(static_cast<unsigned char>(header[p])) == 0) {
            ++p;
            continue;
        }
        const std::size_t nWordStart = p;
        std::string word;
        for (char cFolded; p < header.size() && (cFolded = FoldLetter(static_cast<unsigned char>(header[p]))) != 0; ++p)
            word += cFolded;
        std::size_t nSeparator = p;
        while (nSeparator < header.size() && (header[nSeparator] == ' ' || header[nSeparator] == '\t'))
            ++nSeparator;
        if (word.size() < 3 || nSeparator >= header.size() || (header[nSeparator] != ':' && header[nSeparator] != '='))
            continue;
        const std::string_view written = header.substr(nWordStart, nSeparator + 1 - nWordStart);
        for (std::size_t t = 0; t < kTags.size(); ++t) {
            if (bFound[t] || bReported[t] || !WithinOneEdit(word, kTags[t].name))
                continue;
            bReported[t] = true;
            const std::string strTag = std::string(kTags[t].name) + ":";
            if (word == kTags[t].name && header[nSeparator] == ':' && nSeparator > p)
                findings.Add(strPath, nLine, DataFindingKind::MisspeltTag,
                    "tag " + Quote(written)
                        + " has a space before its colon and is not found: " + kTags[t].pszConsequence);
            else
                findings.Add(strPath, nLine, DataFindingKind::MisspeltTag,
                    Quote(written) + " is not a tag (did you mean '" + strTag + "'?): " + kTags[t].pszConsequence);
        }
    }
}

// Which levels the complete records fit, as the index will list them.
struct LevelCoverage
{
    bool bCovered[11] = {};
    int nRecords = 0;
};

void CheckHeader(
    const std::string& strPath, int nLine, std::string_view header, CFileFindings& findings, LevelCoverage& coverage)
{
    const HeaderTags tags = HeaderTags::Read(header);

    if (tags.nLevelTagAt != std::string_view::npos) {
        if (!tags.bLevelFromRead)
            findings.Add(strPath, nLine, DataFindingKind::UnreadableTagValue,
                "level tag 'poziom:' has no number after it: the levels stay 1 to 10");
        else if (tags.bLevelDash && !tags.bLevelToRead)
            findings.Add(strPath, nLine, DataFindingKind::UnreadableTagValue,
                "level tag has no number after its dash: the upper level stays 10");
        else if (tags.bSpaceBeforeDash)
            findings.Add(strPath, nLine, DataFindingKind::SpaceBeforeDash,
                "level tag has a space before its dash: the upper level is not read and stays 10");
    }
    const HeaderTags::LevelRange levels = tags.EffectiveLevels();
    if (tags.IsLevelRangeReversed()) {
        std::string strMessage = "lower level " + std::to_string(tags.nLevelFrom) + " is above upper level "
            + std::to_string(tags.nLevelTo);
        if (!tags.bLevelToRead)
            strMessage += " (the tag gives no upper level, so it stays 10)";
        strMessage += ": the description fits no level and is never drawn";
        if (tags.nLevelFrom > 10 || tags.nLevelTo < 1)
            strMessage += " (a reversed range is not brought into 1 to 10)";
        findings.Add(strPath, nLine, DataFindingKind::LevelsReversed, strMessage);
    } else {
        for (const auto& [nBound, pszWhich, nTakenAs] : { std::tuple { tags.nLevelFrom, "lower", levels.nFrom },
                 std::tuple { tags.nLevelTo, "upper", levels.nTo } })
            if (nBound != nTakenAs)
                findings.Add(strPath, nLine, DataFindingKind::LevelOutOfRange,
                    std::string(pszWhich) + " level " + std::to_string(nBound) + " is outside 1 to 10 and is taken as "
                        + std::to_string(nTakenAs));
    }
    for (int nLevel = levels.nFrom; nLevel <= levels.nTo; ++nLevel)
        coverage.bCovered[nLevel] = true;

    if (tags.nSexTagAt != std::string_view::npos) {
        const unsigned char c = static_cast<unsigned char>(tags.cSex);
        if (!tags.bSexRead) {
            findings.Add(strPath, nLine, DataFindingKind::UnreadableTagValue,
                "sex tag 'plec:' ends the line without a code: the sex code stays n");
        } else if (c != 'm' && c != 'k' && c != 'n') {
            std::string strCode;
            if (c == ' ')
                strCode = "a blank";
            else if (c == '\t')
                strCode = "a tab";
            else if (c < 0x20 || c == 0x7F)
                strCode = "the byte " + Hex(c);
            else
                strCode = "'" + std::string(1, static_cast<char>(c)) + "'";
            findings.Add(strPath, nLine, DataFindingKind::UnknownSex,
                "the sex code after 'plec:' is " + strCode
                    + ", not m, k or n: it is printed as it stands and takes a female first name");
        }
    }

    if (tags.nChanceTagAt != std::string_view::npos) {
        if (!tags.bChanceRead) {
            findings.Add(strPath, nLine, DataFindingKind::UnreadableTagValue,
                "chance tag 'szansa:' has no number after it: the chance stays 100");
        } else {
            if (tags.IsOctalChance())
                findings.Add(strPath, nLine, DataFindingKind::OctalChance,
                    "chance '" + std::string(header.substr(tags.nChanceDigitsAt, tags.nChanceDigits))
                        + "' has a leading 0 and is read as an octal number: " + std::to_string(tags.nChance));
            if (tags.nChance <= 0)
                findings.Add(strPath, nLine, DataFindingKind::ChanceNeverPasses,
                    "chance " + std::to_string(tags.nChance)
                        + " is 0 or below: with chances on the description is never drawn");
            else if (tags.nChance > 100)
                findings.Add(strPath, nLine, DataFindingKind::ChanceAlwaysPasses,
                    "chance " + std::to_string(tags.nChance) + " is above 100: it always passes, as 100 does");
        }
    }

    CheckTagSpelling(strPath, nLine, header, tags, findings);
}
} // namespace

void CDataChecker::CheckSurnames(const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& all)
{
    CFileFindings findings(all);
    CheckBytes(strPath, bytes, findings);
    CDuplicates surnames;
    int nSurnames = 0;
    CDataFile::ForEachContentLine(bytes, [&](std::string_view line, int nLine) {
        ++nSurnames;
        if (const int nFirstLine = surnames.Add(line, nLine))
            findings.Add(strPath, nLine, DataFindingKind::DuplicateSurname,
                "surname " + Quote(line) + " repeats line " + std::to_string(nFirstLine));
    });
    if (nSurnames == 0)
        findings.Add(strPath, 0, DataFindingKind::EmptyTable, "no surnames: every contact gets an empty surname");
    findings.Finish();
}

void CDataChecker::CheckFirstNames(const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& all)
{
    CFileFindings findings(all);
    CheckBytes(strPath, bytes, findings);
    CDuplicates names[3];
    int nNames[3] = {};
    CFirstNameReader::Read(
        bytes,
        [&](NameSection section, std::string_view line, int nLine) {
            if (section == NameSection::None) {
                findings.Add(strPath, nLine, DataFindingKind::NameBeforeSection,
                    "name " + Quote(line) + " stands before the first {meskie} or {zenskie} line and is lost");
                return;
            }
            const auto nSection = static_cast<std::size_t>(section);
            ++nNames[nSection];
            if (const int nFirstLine = names[nSection].Add(line, nLine))
                findings.Add(strPath, nLine, DataFindingKind::DuplicateName,
                    std::string(section == NameSection::Male ? "male" : "female") + " name " + Quote(line)
                        + " repeats line " + std::to_string(nFirstLine));
        },
        [&](NameSection section, std::string_view line, int nLine) {
            findings.Add(strPath, nLine, DataFindingKind::UnknownSection,
                "section line " + Quote(line) + " is neither {meskie} nor {zenskie} and is ignored: "
                    + (section == NameSection::None ? "no section is open yet"
                                                    : "the names after it stay in the section before"));
        });
    if (nNames[static_cast<std::size_t>(NameSection::Male)] == 0)
        findings.Add(strPath, 0, DataFindingKind::EmptyTable, "no male first names: men get an empty first name");
    if (nNames[static_cast<std::size_t>(NameSection::Female)] == 0)
        findings.Add(strPath, 0, DataFindingKind::EmptyTable, "no female first names: women get an empty first name");
    findings.Finish();
}

void CDataChecker::CheckDescriptions(const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& all)
{
    CFileFindings findings(all);
    CheckBytes(strPath, bytes, findings);

    struct CRecordChecks : CDescriptionReader::Events
    {
        const std::string& strPath;
        CFileFindings& findings;
        CDuplicates texts;
        LevelCoverage coverage;

        CRecordChecks(const std::string& path, CFileFindings& f)
            : strPath(path)
            , findings(f)
        { }

        void OnRecord(std::string_view header, int nHeaderLine, std::string_view text, int nLine)
        {
            // Only a header that gets its text becomes a record, so only then
            // do its tags matter.
            CheckHeader(strPath, nHeaderLine, header, findings, coverage);
            ++coverage.nRecords;
            if (const int nFirstLine = texts.Add(text, nLine))
                findings.Add(strPath, nLine, DataFindingKind::DuplicateDescription,
                    "description text repeats line " + std::to_string(nFirstLine));
        }
        void OnDroppedHeader(std::string_view, int nHeaderLine)
        {
            findings.Add(strPath, nHeaderLine, DataFindingKind::HeaderWithoutText,
                "header has no text line after it and is dropped with its tags");
        }
        void OnIgnoredText(std::string_view, int nLine, bool bBeforeFirstHeader)
        {
            if (bBeforeFirstHeader)
                findings.Add(strPath, nLine, DataFindingKind::TextBeforeHeader,
                    "text line before the first header (a line starting with @) is ignored");
            else
                findings.Add(strPath, nLine, DataFindingKind::ExtraTextLine,
                    "third text line of a record is ignored: a record has a text and at most a female text");
        }
    } records(strPath, findings);
    CDescriptionReader::Read(bytes, records);
    const LevelCoverage& coverage = records.coverage;

    if (coverage.nRecords == 0) {
        findings.Add(strPath, 0, DataFindingKind::EmptyTable, "no descriptions: no contact can be made");
    } else {
        std::string strLevels;
        for (int nLevel = 1; nLevel <= 10; ++nLevel)
            if (!coverage.bCovered[nLevel])
                strLevels += (strLevels.empty() ? "" : ", ") + std::to_string(nLevel);
        if (!strLevels.empty())
            findings.Add(strPath, 0, DataFindingKind::LevelWithoutDescription,
                "no description fits special-ability level " + strLevels);
    }
    findings.Finish();
}

DataCheckResult CDataChecker::Check(const char* pszDirectory)
{
    const std::string strDirectory = pszDirectory != nullptr ? pszDirectory : "";
    DataCheckResult result;
    using CheckFile = void (*)(const std::string&, std::string_view, std::vector<DataFinding>&);
    const std::pair<const char*, CheckFile> files[] = {
        { "Nazw.frd", &CDataChecker::CheckSurnames },
        { "Imiona.frd", &CDataChecker::CheckFirstNames },
        { "Opis.frd", &CDataChecker::CheckDescriptions },
    };
    for (const auto& [pszName, check] : files) {
        LoadFailure failure;
        failure.strPath = strDirectory + pszName;
        CPageMemory buffer;
        std::string_view bytes;
        if (!CDataFile::ReadAll(failure.strPath, buffer, bytes, failure.strReason)) {
            result.failures.push_back(std::move(failure));
            continue;
        }
        check(failure.strPath, bytes, result.findings);
    }
    return result;
}
