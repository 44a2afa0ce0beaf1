#pragma once

#include "base/LoadFailure.h"

#include <string>
#include <string_view>
#include <vector>

// What the checker found in the data files: something the loader silently
// ignores, drops, changes or reads differently from what the author probably
// meant. None of it makes a load fail.
enum class DataFindingKind
{
    TextBeforeHeader, // Opis.frd: a text line before the first header
    HeaderWithoutText, // Opis.frd: a header that no text line follows
    ExtraTextLine, // Opis.frd: a third or later text line of a record
    NameBeforeSection, // Imiona.frd: a name before the first section marker
    UnknownSection, // Imiona.frd: a section line that is no marker
    MisspeltTag, // a tag with a space before its colon or a near-miss name
    UnreadableTagValue, // a tag whose value cannot be read
    SpaceBeforeDash, // a level tag that loses its upper level
    LevelOutOfRange, // a level bound outside 1..10
    LevelsReversed, // a lower level above the upper one
    UnknownSex, // a sex code other than m, k, n
    ChanceNeverPasses, // a chance of 0 or below
    ChanceAlwaysPasses, // a chance above 100
    OctalChance, // a chance written with a leading 0
    MisreadTagValue, // a tag value that reads other than it looks ("3–5", "1,5", "5O", "plec:male")
    BytesAfterCtrlZ, // content after a Ctrl-Z byte
    NulByte, // a NUL byte in a line
    Utf8InWindows1250, // a line with UTF-8 Polish letters in a Windows-1250 file
    InvalidUtf8, // a byte that is not UTF-8 in a UTF-8 file
    NoWindows1250Form, // a UTF-8 character that Windows-1250 lacks
    Utf16File, // a file in UTF-16, which the loader cannot read
    CrOnlyLineEnds, // a file whose lines end in CR alone, which reads as one line
    FemaleTextForOneSex, // Opis.frd: a text for a woman in a record for one sex
    DuplicateDescription, // the same text as an earlier record
    DuplicateName, // the same first name as earlier in the same section
    DuplicateSurname, // the same surname as earlier
    LevelWithoutDescription, // a special-ability level that no description fits
    EmptyTable, // no surnames, no names of a sex, or no descriptions (stays last)
};

struct DataFinding
{
    std::string strPath; // the file as it was opened
    int nLine = 0; // 1-based; 0 for the file as a whole
    DataFindingKind kind = DataFindingKind::TextBeforeHeader;
    std::string strMessage; // English; quoted data stays Windows-1250 bytes
};

struct DataCheckResult
{
    // By file (Nazw, Imiona, Opis), then by line. Each kind is listed at most
    // 100 times per file; one more finding of that kind then counts the rest.
    std::vector<DataFinding> findings;
    std::vector<LoadFailure> failures; // files that could not be read
};

// Reads the three data files with the loader's own line and tag rules and
// reports what in them the loader would not take as written.
class CDataChecker final
{
public:
    // pszDirectory ends with a path separator, as for LoadBase.
    static DataCheckResult Check(const char* pszDirectory);

    // One file's content; strPath only labels the findings.
    static void CheckSurnames(const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& findings);
    static void CheckFirstNames(const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& findings);
    static void CheckDescriptions(
        const std::string& strPath, std::string_view bytes, std::vector<DataFinding>& findings);
};
