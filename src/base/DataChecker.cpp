#include "base/DataChecker.h"

#include "base/DataFile.h"
#include "base/DataFileNames.h"
#include "base/DescriptionReader.h"
#include "base/FileFindings.h"
#include "base/FirstNameReader.h"
#include "base/HeaderCheck.h"
#include "base/HeaderTags.h"
#include "platform/CodePage.h"
#include "platform/Scan.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace
{
// Polish letters, whose UTF-8 forms in a Windows-1250 file show that a line
// was saved in the other code page: in Windows-1250 text their two bytes
// (C3, C4 or C5 and a byte from 80 to BF) hardly ever meet.
bool IsPolishLetter(std::uint32_t nCode)
{
    switch (nCode) {
    case 0x104:
    case 0x105:
    case 0x106:
    case 0x107:
    case 0x118:
    case 0x119:
    case 0x141:
    case 0x142:
    case 0x143:
    case 0x144:
    case 0xD3:
    case 0xF3:
    case 0x15A:
    case 0x15B:
    case 0x179:
    case 0x17A:
    case 0x17B:
    case 0x17C: return true;
    default: return false;
    }
}

std::string CodePoint(std::uint32_t nCode)
{
    char szCode[16];
    std::snprintf(szCode, sizeof szCode, "U+%04X", static_cast<unsigned>(nCode));
    return szCode;
}

// A Windows-1250 file, line by line: a line that holds UTF-8 forms of Polish
// letters was saved by an editor in UTF-8 and reads as two letters a letter.
void CheckCp1250Lines(const std::string& strPath, std::string_view text, CFileFindings& findings)
{
    int nLine = 1;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] == '\n') {
            ++nLine;
            continue;
        }
        std::uint32_t nCode = 0;
        const std::size_t nLength
            = static_cast<unsigned char>(text[p]) >= 0xC2 ? CodePage::DecodeUtf8(text, p, nCode) : 0;
        if (nLength == 0 || !IsPolishLetter(nCode))
            continue;
        findings.Add(strPath, nLine, DataFindingKind::Utf8InWindows1250,
            "this line looks like UTF-8 in a Windows-1250 file (bytes "
                + CFileFindings::Hex(static_cast<unsigned char>(text[p])) + " "
                + CFileFindings::Hex(static_cast<unsigned char>(text[p + 1]))
                + "): its Polish letters come out wrong; save the whole file in one code page");
        // One finding a line.
        const std::size_t nEnd = text.find('\n', p);
        if (nEnd == std::string_view::npos)
            break;
        p = nEnd - 1;
    }
}

// A UTF-8 file, line by line: what the loader turns into "?".
void CheckUtf8Lines(const std::string& strPath, std::string_view text, CFileFindings& findings)
{
    int nLine = 1;
    bool bInvalidFound = false; // on this line
    bool bUnmappedFound = false;
    for (std::size_t p = 0; p < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[p]);
        if (c == '\n') {
            ++nLine;
            bInvalidFound = bUnmappedFound = false;
            ++p;
            continue;
        }
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::uint32_t nCode = 0;
        const std::size_t nLength = CodePage::DecodeUtf8(text, p, nCode);
        if (nLength == 0) {
            if (!bInvalidFound)
                findings.Add(strPath, nLine, DataFindingKind::InvalidUtf8,
                    "byte " + CFileFindings::Hex(c) + " is not UTF-8, which the rest of the file is: it reads as ?");
            bInvalidFound = true;
            ++p;
            continue;
        }
        if (CodePage::Cp1250Byte(nCode) == '\0' && !bUnmappedFound) {
            findings.Add(strPath, nLine, DataFindingKind::NoWindows1250Form,
                "character " + CodePoint(nCode) + " has no Windows-1250 form, which the program writes: it reads as ?");
            bUnmappedFound = true;
        }
        p += nLength;
    }
}

// How the file shows itself as UTF-16: its byte order mark, or a 00 in every
// other byte (Polish and Latin text in UTF-16 without a mark); nullptr when it
// does not.
const char* Utf16Sign(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return "byte order mark FF FE";
    if (bytes.starts_with("\xFE\xFF"))
        return "byte order mark FE FF";
    const std::size_t nPairs = std::min<std::size_t>(bytes.size(), 512) / 2;
    std::size_t nZeros[2] = {};
    for (std::size_t i = 0; i < nPairs * 2; ++i)
        nZeros[i % 2] += bytes[i] == '\0' ? 1U : 0U;
    if (nPairs >= 2 && ((nZeros[0] * 2 >= nPairs && nZeros[1] == 0) || (nZeros[1] * 2 >= nPairs && nZeros[0] == 0)))
        return "every other byte is 00";
    return nullptr;
}

// What all three files share: the code page, read as the loader reads it,
// and the bytes that the line rules never read. Returns the text the loader
// takes apart, in Windows-1250 (strConverted holds it for a UTF-8 file).
// Line numbers count LF bytes, as the line reader does.
std::string_view CheckBytes(
    const std::string& strPath, std::string_view bytes, CFileFindings& findings, std::string& strConverted)
{
    // In UTF-16 nearly every line is cut at its first 00: the one finding
    // says why, in place of a finding for each line. The file is still taken
    // apart as the loader takes it, so the tables agree with its statistics.
    const char* const pszUtf16 = Utf16Sign(bytes);
    if (pszUtf16)
        findings.Add(strPath, 0, DataFindingKind::Utf16File,
            std::string("the file is in UTF-16 (") + pszUtf16
                + "), which the program cannot read: save it as UTF-8 or Windows-1250");
    const CDataFile::Encoding encoding = CDataFile::DetectEncoding(bytes);
    if (encoding == CDataFile::Encoding::Cp1250) {
        CheckCp1250Lines(strPath, CDataFile::UpToEndOfFile(bytes), findings);
    } else {
        if (encoding == CDataFile::Encoding::Utf8WithBom)
            bytes.remove_prefix(CDataFile::s_svByteOrderMark.size());
        CheckUtf8Lines(strPath, CDataFile::UpToEndOfFile(bytes), findings);
        strConverted.assign(bytes);
        strConverted.resize(CodePage::WriteUtf8AsCp1250(strConverted, strConverted.data()));
        bytes = strConverted;
    }

    const std::string_view text = CDataFile::UpToEndOfFile(bytes);
    if (text.size() < bytes.size()) {
        const std::string_view after = bytes.substr(text.size() + 1);
        if (std::any_of(after.begin(), after.end(), [](char c) { return !Scan::IsSpace(c); }))
            findings.Add(strPath, static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1,
                DataFindingKind::BytesAfterCtrlZ, "a Ctrl-Z byte (1A) ends the file here: what follows it is not read");
    }
    if (text.find('\n') == std::string_view::npos) {
        const std::size_t nLast = text.find_last_not_of(" \t\r\f\v");
        if (nLast != std::string_view::npos && text.find('\r') < nLast)
            findings.Add(strPath, 0, DataFindingKind::CrOnlyLineEnds,
                "the lines end in CR alone (as on old Macs), so the whole file reads as one line: save it with CR LF or"
                " LF line ends");
    }
    int nLine = 1;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] == '\n') {
            ++nLine;
        } else if (text[p] == '\0' && !pszUtf16) {
            // One finding per line, however many NULs it holds.
            findings.Add(strPath, nLine, DataFindingKind::NulByte,
                "a NUL byte (00) cuts the line: the rest of the line is not read");
            const std::size_t nEnd = text.find('\n', p);
            if (nEnd == std::string_view::npos)
                break;
            p = nEnd - 1;
        }
    }
    return bytes;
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
    std::string strConverted;
    bytes = CheckBytes(strPath, bytes, found, strConverted);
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
    std::string strConverted;
    bytes = CheckBytes(strPath, bytes, found, strConverted);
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
    std::string strConverted;
    bytes = CheckBytes(strPath, bytes, found, strConverted);

    struct CRecordChecks : CDescriptionReader::Events
    {
        const std::string& strPath;
        CFileFindings& found;
        CDuplicates texts;
        LevelCoverage coverage;
        char cLastSex = 'n';

        CRecordChecks(const std::string& path, CFileFindings& f)
            : strPath(path)
            , found(f)
        { }

        void OnRecord(std::string_view header, int nHeaderLine, std::string_view text, int nLine)
        {
            // Only a header that gets its text becomes a record, so only then
            // do its tags matter.
            const HeaderTags::LevelRange levels = CHeaderCheck::Check(strPath, nHeaderLine, header, found);
            cLastSex = HeaderTags::Read(header).cSex;
            for (int nLevel = levels.nFrom; nLevel <= levels.nTo; ++nLevel)
                coverage.bCovered[nLevel] = true;
            ++coverage.nRecords;
            if (const int nFirstLine = texts.Add(text, nLine))
                found.Add(strPath, nLine, DataFindingKind::DuplicateDescription,
                    "description text repeats line " + std::to_string(nFirstLine));
        }
        void OnFemaleText(std::string_view, int nLine)
        {
            if (cLastSex == 'm' || cLastSex == 'k')
                found.Add(strPath, nLine, DataFindingKind::FemaleTextForOneSex,
                    std::string("a text for a woman in a record for ") + (cLastSex == 'm' ? "men" : "women")
                        + " only (plec:" + cLastSex + ") is never used: only a record for both sexes has one");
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
        if (!CDataFile::ReadSettled(failure.strPath, buffer, bytes, failure.strReason)) {
            result.failures.push_back(std::move(failure));
            continue;
        }
        check(failure.strPath, bytes, result.findings);
    }
    return result;
}
