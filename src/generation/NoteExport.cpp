/*
 * Turns a contact list into a folder of UTF-8 Markdown notes. NoteNames and IndexName derive the
 * file names, each passed through SafeFileName. Note builds one contact's front matter and text,
 * and Index links all the notes. Contact text comes in as Windows-1250 and is escaped first, then
 * converted with CodePage::Cp1250ToUtf8. WriteFolder calls these steps in turn: it creates the
 * folder, checks for existing files unless forced, then writes each note and the index last,
 * stopping at the first failure.
 */
#include "generation/NoteExport.h"

#include "generation/ExportText.h"
#include "generation/ReportExport.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{
// Cap on a cleaned name's bytes, checked before each character is added.
constexpr std::size_t kMaxNameBytes = 120;

// Encodes one code point in 1 to 4 UTF-8 bytes, chosen by its range. U+0105 gives 0xC4 0x85.
void AppendUtf8(std::string& str, char32_t c)
{
    if (c < 0x80) {
        str += static_cast<char>(c);
    } else if (c < 0x800) {
        str += static_cast<char>(0xC0 | (c >> 6));
        str += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        str += static_cast<char>(0xE0 | (c >> 12));
        str += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        str += static_cast<char>(0xF0 | (c >> 18));
        str += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        str += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Only ASCII letters are folded, so the comparisons built on this ignore case for ASCII alone.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Windows takes these for devices, with any extension and blanks after them.
bool IsDeviceName(std::string_view svName)
{
    // Only the part before the first dot counts, with trailing blanks dropped: "nul .txt" gives
    // "nul".
    std::string_view svStem = svName.substr(0, svName.find('.'));
    while (!svStem.empty() && svStem.back() == ' ')
        svStem.remove_suffix(1);
    for (const char* pszDevice : { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" })
        if (EqualsIgnoringCase(svStem, pszDevice))
            return true;
    if (svStem.size() == 4
        && (EqualsIgnoringCase(svStem.substr(0, 3), "COM") || EqualsIgnoringCase(svStem.substr(0, 3), "LPT"))
        && svStem[3] >= '0' && svStem[3] <= '9')
        return true;
    // COM and LPT with a superscript digit ¹ ² ³ (UTF-8 C2 B9, C2 B2, C2 B3).
    return svStem.size() == 5
        && (EqualsIgnoringCase(svStem.substr(0, 3), "COM") || EqualsIgnoringCase(svStem.substr(0, 3), "LPT"))
        && svStem[3] == '\xC2' && (svStem[4] == '\xB9' || svStem[4] == '\xB2' || svStem[4] == '\xB3');
}

// A YAML double-quoted scalar of Windows-1250 text, then UTF-8.
std::string YamlString(std::string_view svText)
{
    // Quotes and backslashes get a backslash, and control bytes become \xNN, so a tab gives \x09.
    // Escaping happens before the conversion because these marks are ASCII in both code pages.
    std::string str = "\"";
    for (const char c : svText) {
        const unsigned char n = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            str += '\\';
            str += c;
        } else if (n < 0x20 || n == 0x7F) {
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\x%02X", static_cast<unsigned>(n));
            str += sz;
        } else {
            str += c;
        }
    }
    str += '"';
    return CodePage::Cp1250ToUtf8(str);
}

std::string FullName(const GeneratedContact& contact)
{
    std::string strName(contact.svFirstName);
    if (!contact.svFirstName.empty() && !contact.svSurname.empty())
        strName += ' ';
    strName += contact.svSurname;
    return strName;
}
} // namespace

std::string CNoteExport::SafeFileName(std::string_view svUtf8)
{
    std::string strName;
    for (std::size_t nAt = 0; nAt < svUtf8.size();) {
        const std::size_t nStart = nAt;
        const char32_t c = ExportText::NextCodePoint(svUtf8, nAt);
        // Bad means C0 controls, DEL, C1 controls and the listed ASCII marks. Each becomes a
        // single '_', whatever its byte length.
        const bool bBad = c < 0x20 || (c >= 0x7F && c < 0xA0)
            || (c < 0x80 && std::strchr("/\\:*?\"<>|#^[]", static_cast<char>(c)) != nullptr);
        const std::size_t nBytes = bBad ? 1 : nAt - nStart;
        // The cap is checked before appending, so a multi-byte character is dropped whole rather
        // than cut.
        if (strName.size() + nBytes > kMaxNameBytes)
            break;
        if (bBad)
            strName += '_';
        else
            AppendUtf8(strName, c);
    }
    // Trailing dots and blanks go first, then leading blanks. A name made only of blanks and dots
    // ends up empty.
    while (!strName.empty() && (strName.back() == '.' || strName.back() == ' '))
        strName.pop_back();
    const std::size_t nLead = strName.find_first_not_of(' ');
    strName.erase(0, nLead == std::string::npos ? strName.size() : nLead);
    // A leading '_' covers an empty name, a leading dot and a device name: "con" becomes "_con",
    // and " .x." becomes "_.x".
    if (strName.empty() || strName.front() == '.' || IsDeviceName(strName))
        strName = '_' + strName; // insert(0, "_") trips GCC 12's -Wrestrict at -O3
    return strName;
}

std::vector<std::string> CNoteExport::NoteNames(const ContactList& list)
{
    std::vector<std::string> names;
    names.reserve(list.contacts.size());
    // The padding width is the digit count of the last contact's number. If that number is 12,
    // contact 5 gets "05".
    const std::size_t nWidth = std::to_string(list.contacts.empty() ? 0 : list.contacts.back().nNumber).size();
    for (const GeneratedContact& contact : list.contacts) {
        std::string strNumber = std::to_string(contact.nNumber);
        if (strNumber.size() < nWidth)
            strNumber.insert(0, nWidth - strNumber.size(), '0');
        const std::string strName = CodePage::Cp1250ToUtf8(FullName(contact));
        // A contact with no names is named by its number alone.
        if (!strName.empty())
            strNumber.append(" ").append(strName);
        names.push_back(SafeFileName(strNumber));
    }
    return names;
}

std::string CNoteExport::IndexName(std::string_view svTitle, const std::vector<std::string>& noteNames)
{
    std::string strName = SafeFileName(svTitle);
    // The compare ignores ASCII case, so a note whose name matches the title in another case also
    // adds the suffix.
    if (std::any_of(noteNames.begin(), noteNames.end(),
            [&](const std::string& strNote) { return EqualsIgnoringCase(strNote, strName); }))
        strName = SafeFileName(strName + " (indeks)");
    return strName;
}

std::string CNoteExport::Note(const GeneratedContact& contact)
{
    // The sex is written as a one-character YAML string, and the numbers as plain YAML integers.
    std::string strNote = "---\ntags: [kontakt]\nnumber: " + std::to_string(contact.nNumber)
        + "\nname: " + YamlString(FullName(contact)) + "\nsex: " + YamlString(std::string_view(&contact.cSex, 1))
        + "\nspecialAbility: " + std::to_string(contact.nSpecialAbility)
        + "\nreliability: " + std::to_string(contact.nReliability) + "\n---\n";
    // The description is escaped as Markdown while still in Windows-1250, then converted.
    strNote += CodePage::Cp1250ToUtf8(CReportExport::MarkdownText(contact.svText));
    strNote += '\n';
    return strNote;
}

std::string CNoteExport::Index(
    const ContactList& list, const std::vector<std::string>& noteNames, std::string_view svTitle)
{
    std::string strIndex = "# " + CReportExport::MarkdownText(svTitle) + "\n\n";
    for (const std::string& strName : noteNames)
        strIndex += "- [[" + strName + "]]\n";
    if (list.IsShort())
        strIndex += "\n**" + CodePage::Cp1250ToUtf8(CReportWriter::s_pszShortage) + "**\n";
    return strIndex;
}

bool CNoteExport::WriteFolder(const ContactList& list, const Folder& folder, std::string& strFailedPath, int& nError)
{
    const std::vector<std::string> noteNames = NoteNames(list);
    const std::string strIndexName = IndexName(folder.svTitle, noteNames);
    // An empty path means the current directory. One trailing slash is dropped unless the path is
    // just "/".
    std::string strFolder = folder.strPath.empty() ? "." : folder.strPath;
    if (strFolder.size() > 1 && strFolder.back() == '/')
        strFolder.pop_back();
    const auto pathOf = [&](const std::string& strName) { return strFolder + "/" + strName + ".md"; };

    std::error_code error;
    // Creates the folder and any missing parents. On failure it reports the folder path and the
    // error's value.
    std::filesystem::create_directories(FileSystem::PathFromUtf8(strFolder), error);
    if (error) {
        strFailedPath = strFolder;
        nError = error.value();
        return false;
    }
    const auto fail = [&](const std::string& strPath, int nWhy) {
        strFailedPath = strPath;
        nError = nWhy;
        return false;
    };
    if (!folder.bForce) {
        // All or nothing: a note that is there already stops the export
        // before any note is written.
        for (std::size_t i = 0; i <= noteNames.size(); ++i) {
            const std::string strPath = pathOf(i < noteNames.size() ? noteNames[i] : strIndexName);
            if (FileSystem::Exists(strPath))
                return fail(strPath, EEXIST);
        }
    }
    // Without bForce, files open with Existing::Keep, in line with the check above.
    const COutputFile::Existing existing = folder.bForce ? COutputFile::Existing::Replace : COutputFile::Existing::Keep;
    const auto write = [&](const std::string& strPath, const std::string& strText) {
        COutputFile file;
        if (!file.Open(strPath, existing) || !file.Write(strText) || !file.Commit())
            return fail(strPath, file.GetError());
        return true;
    };
    // Notes are written in list order and the index last. A failure stops the run there, and the
    // files already written stay in place.
    for (std::size_t i = 0; i < noteNames.size(); ++i)
        if (!write(pathOf(noteNames[i]), Note(list.contacts[i])))
            return false;
    return write(pathOf(strIndexName), Index(list, noteNames, folder.svTitle));
}
