#include "base/DataChecker.h"

#include "base/DataFile.h"
#include "base/DataFileNames.h"
#include "base/DescriptionReader.h"
#include "base/FileFindings.h"
#include "base/FirstNameReader.h"
#include "base/HeaderCheck.h"
#include "platform/Scan.h"

#include <algorithm>
#include <unordered_map>

namespace
{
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
                        strFirstSequence
                            += (i > 0 ? " " : "") + CFileFindings::Hex(static_cast<unsigned char>(text[p + i]));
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

// Which levels the complete records fit, as the index will list them.
struct LevelCoverage
{
    bool bCovered[11] = {};
    int nRecords = 0;
};
} // namespace

void CDataChecker::CheckSurnames(const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& findings)
{
    CFileFindings found(findings);
    CheckBytes(strPath, bytes, found);
    CDuplicates surnames;
    int nSurnames = 0;
    CDataFile::ForEachContentLine(bytes, [&](std::string_view line, int nLine) {
        ++nSurnames;
        if (const int nFirstLine = surnames.Add(line, nLine))
            found.Add(strPath, nLine, DataFindingKind::DuplicateSurname,
                "surname " + CFileFindings::Quote(line) + " repeats line " + std::to_string(nFirstLine));
    });
    if (nSurnames == 0)
        found.Add(strPath, 0, DataFindingKind::EmptyTable, "no surnames: every contact gets an empty surname");
    found.Finish();
}

void CDataChecker::CheckFirstNames(
    const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& findings)
{
    CFileFindings found(findings);
    CheckBytes(strPath, bytes, found);
    CDuplicates names[3];
    int nNames[3] = {};
    CFirstNameReader::Read(
        bytes,
        [&](NameSection section, std::string_view line, int nLine) {
            if (section == NameSection::None) {
                found.Add(strPath, nLine, DataFindingKind::NameBeforeSection,
                    "name " + CFileFindings::Quote(line)
                        + " stands before the first {meskie} or {zenskie} line and is lost");
                return;
            }
            const auto nSection = static_cast<std::size_t>(section);
            ++nNames[nSection];
            if (const int nFirstLine = names[nSection].Add(line, nLine))
                found.Add(strPath, nLine, DataFindingKind::DuplicateName,
                    std::string(section == NameSection::Male ? "male" : "female") + " name "
                        + CFileFindings::Quote(line) + " repeats line " + std::to_string(nFirstLine));
        },
        [&](NameSection section, std::string_view line, int nLine) {
            found.Add(strPath, nLine, DataFindingKind::UnknownSection,
                "section line " + CFileFindings::Quote(line) + " is neither {meskie} nor {zenskie} and is ignored: "
                    + (section == NameSection::None ? "no section is open yet"
                                                    : "the names after it stay in the section before"));
        });
    if (nNames[static_cast<std::size_t>(NameSection::Male)] == 0)
        found.Add(strPath, 0, DataFindingKind::EmptyTable, "no male first names: men get an empty first name");
    if (nNames[static_cast<std::size_t>(NameSection::Female)] == 0)
        found.Add(strPath, 0, DataFindingKind::EmptyTable, "no female first names: women get an empty first name");
    found.Finish();
}

void CDataChecker::CheckDescriptions(
    const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& findings)
{
    CFileFindings found(findings);
    CheckBytes(strPath, bytes, found);

    struct CRecordChecks : CDescriptionReader::Events
    {
        const std::string& strPath;
        CFileFindings& found;
        CDuplicates texts;
        LevelCoverage coverage;

        CRecordChecks(const std::string& path, CFileFindings& f)
            : strPath(path)
            , found(f)
        { }

        void OnRecord(std::string_view header, int nHeaderLine, std::string_view text, int nLine)
        {
            // Only a header that gets its text becomes a record, so only then
            // do its tags matter.
            const HeaderTags::LevelRange levels = CHeaderCheck::Check(strPath, nHeaderLine, header, found);
            for (int nLevel = levels.nFrom; nLevel <= levels.nTo; ++nLevel)
                coverage.bCovered[nLevel] = true;
            ++coverage.nRecords;
            if (const int nFirstLine = texts.Add(text, nLine))
                found.Add(strPath, nLine, DataFindingKind::DuplicateDescription,
                    "description text repeats line " + std::to_string(nFirstLine));
        }
        void OnDroppedHeader(std::string_view, int nHeaderLine)
        {
            found.Add(strPath, nHeaderLine, DataFindingKind::HeaderWithoutText,
                "header has no text line after it and is dropped with its tags");
        }
        void OnIgnoredText(std::string_view, int nLine, bool bBeforeFirstHeader)
        {
            if (bBeforeFirstHeader)
                found.Add(strPath, nLine, DataFindingKind::TextBeforeHeader,
                    "text line before the first header (a line starting with @) is ignored");
            else
                found.Add(strPath, nLine, DataFindingKind::ExtraTextLine,
                    "third text line of a record is ignored: a record has a text and at most a female text");
        }
    } records(strPath, found);
    CDescriptionReader::Read(bytes, records);
    const LevelCoverage& coverage = records.coverage;

    if (coverage.nRecords == 0) {
        found.Add(strPath, 0, DataFindingKind::EmptyTable, "no descriptions: no contact can be made");
    } else {
        std::string strLevels;
        for (int nLevel = 1; nLevel <= 10; ++nLevel)
            if (!coverage.bCovered[nLevel])
                strLevels += (strLevels.empty() ? "" : ", ") + std::to_string(nLevel);
        if (!strLevels.empty())
            found.Add(strPath, 0, DataFindingKind::LevelWithoutDescription,
                "no description fits special-ability level " + strLevels);
    }
    found.Finish();
}

DataCheckResult CDataChecker::Check(const char* pszDirectory)
{
    const std::string strDirectory = pszDirectory != nullptr ? pszDirectory : "";
    DataCheckResult result;
    using CheckFile = void (*)(const std::string&, std::string_view, std::vector<DataFinding>&);
    const std::pair<DataFileId, CheckFile> files[] = {
        { DataFileId::Surnames, &CDataChecker::CheckSurnames },
        { DataFileId::FirstNames, &CDataChecker::CheckFirstNames },
        { DataFileId::Descriptions, &CDataChecker::CheckDescriptions },
    };
    for (const auto& [file, check] : files) {
        LoadFailure failure;
        failure.file = file;
        failure.strPath = strDirectory + DataFileName(file);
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
