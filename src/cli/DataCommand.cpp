/*
 * Runs the data command in one of three ways. --copy goes to Copy and --convert to Convert;
 * otherwise Run prints the folder that --data names, once it proves to be a folder, or else the
 * Dane folder that CDataLocation finds and the rule that found it. Copy fills a fresh staging
 * folder under a CFolderLock on the user's folder, renames it to Dane and then copies the manual
 * beside it. Convert reads each data file whole, builds its Windows-1250 form and writes a .bak
 * and the new file through COutputFile.
 */
#include "cli/DataCommand.h"

#include "base/DataFile.h"
#include "base/DataFileNames.h"
#include "cli/CliArguments.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/RemoveOnSignal.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The manual's file name: looked for beside the source Dane folder and copied beside the user's
// Dane.
constexpr char kManual[] = "opis.html";
// The copy's staging folder: this and six letters (FileSystem::MakeUniqueFolder).
constexpr std::string_view kStagingPrefix = ".Dane-";

// True only for a name made of the prefix and exactly six ASCII letters or digits that is itself a
// directory, since symlink_status does not follow a link; an error reads as no directory. Example:
// .Dane-a1B2c3 matches; .Dane-a1B2c and .Dane-a1B2c! do not.
bool IsStagingFolder(const fs::directory_entry& entry)
{
    const std::string strName = FileSystem::Utf8FromPath(entry.path().filename());
    std::error_code error;
    return strName.size() == kStagingPrefix.size() + 6 && strName.starts_with(kStagingPrefix)
        && std::all_of(strName.begin() + static_cast<std::ptrdiff_t>(kStagingPrefix.size()), strName.end(),
            [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); })
        && entry.symlink_status(error).type() == fs::file_type::directory;
}

void ReportNotFound(std::ostream& err, const CDataLocation::Result& result)
{
    CDataLocation::WriteNotFound(err, "merovil-cli", result);
    err << "merovil-cli: give one with --data DIR\n";
}

// A relative path is joined to the environment's working directory, not the process's, and is then
// normalized as text alone: with /a/b as the working directory, ../x gives /a/x whether or not it
// exists.
fs::path Absolute(const std::string& strPath, const fs::path& workingDirectory)
{
    const fs::path path = FileSystem::PathFromUtf8(strPath);
    return (path.is_relative() ? workingDirectory / path : path).lexically_normal();
}

// A copy is for editing, even of files installed read-only.
bool CopyForEditing(const fs::path& from, const fs::path& to, std::ostream& err)
{
    std::error_code error;
    // With copy_options::none an existing target is a failure, so nothing already there is
    // overwritten.
    if (!fs::copy_file(from, to, fs::copy_options::none, error)) {
        err << "merovil-cli: cannot copy " << CliArguments::Printable(FileSystem::Utf8FromPath(from)) << " to "
            << CliArguments::Printable(FileSystem::Utf8FromPath(to)) << ": " << error.message() << '\n';
        return false;
    }
    // Adds owner read and write to whatever permissions the copy took over; a failure here goes
    // unreported and the copy still counts.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    return true;
}

// A manual cut short by a signal would be kept as the user's own by the next
// copy: it goes with the signal.
bool CopyManual(const fs::path& from, const fs::path& to, std::ostream& err)
{
    // The target is registered for removal only for the length of the copy; ReleaseAll drops it
    // whether or not the copy worked, and it runs while a CDefer exists, as the releases in Copy
    // do.
    CRemoveOnSignal removal;
    removal.Add(FileSystem::Utf8FromPath(to), CRemoveOnSignal::Kind::File);
    const bool bCopied = CopyForEditing(from, to, err);
    const CRemoveOnSignal::CDefer defer;
    removal.ReleaseAll();
    return bCopied;
}
} // namespace

int CDataCommand::Run(std::ostream& out, std::ostream& err) const
{
    if (m_bCopy)
        return Copy(out, err);
    if (m_bConvertToCp1250)
        return Convert(out, err);

    if (!m_strData.empty()) {
        const fs::path folder = Absolute(m_strData, m_environment.workingDirectory);
        std::error_code error;
        // Any path that is_directory does not report as a folder, for whatever reason, gets this
        // message and status 1.
        if (!fs::is_directory(folder, error)) {
            err << "merovil-cli: --data " << CliArguments::Printable(m_strData) << ": no such folder\n";
            return 1;
        }
        // The path is printed absolute and normalized, not as typed, and no search is made.
        out << FileSystem::Utf8FromPath(folder) << "\n  given with --data\n";
        return 0;
    }

    const CDataLocation::Result result = CDataLocation(m_environment).Find();
    if (!result.found) {
        ReportNotFound(err, result);
        return 1;
    }
    out << FileSystem::Utf8FromPath(result.found->folder / "Dane") << '\n';
    out << "  found: " << CDataLocation::RuleText(result.found->rule) << '\n';
    if (result.tried.size() > 1) {
        out << "  passed over:\n";
        CDataLocation::WritePassedOver(out, result.tried, "    ");
    }
    return 0;
}

// A given --data goes back unchanged: it is neither made absolute nor checked to exist.
std::optional<std::string> CDataCommand::DataFolder(
    const std::string& strData, std::ostream& err, const CDataLocation::Environment& environment)
{
    if (!strData.empty())
        return strData;
    const CDataLocation::Result result = CDataLocation(environment).Find();
    if (result.found)
        return FileSystem::Utf8FromPath(result.found->folder / "Dane");
    ReportNotFound(err, result);
    return std::nullopt;
}

int CDataCommand::Copy(std::ostream& out, std::ostream& err) const
{
    const CDataLocation location(m_environment);
    fs::path source;
    // The source is the --data folder when one is given; otherwise it is the installed base that
    // FindInstalled finds, not the base in use that Find picks in Run.
    if (!m_strData.empty()) {
        source = Absolute(m_strData, m_environment.workingDirectory);
    } else {
        const CDataLocation::Result installed = location.FindInstalled();
        if (!installed.found) {
            err << "merovil-cli: no installed contact base to copy; looked in:\n";
            CDataLocation::WritePassedOver(err, installed.tried, "  ");
            return 1;
        }
        source = installed.found->folder / "Dane";
    }

    const fs::path target = location.UserFolder();
    if (target.empty()) {
        // An unset $HOME and an empty one read the same here, so both get the second message.
        const std::string strHome = m_environment.strHome.value_or(std::string());
        if (!strHome.empty())
            err << "merovil-cli: nowhere to copy to: $HOME is a relative path (" << CliArguments::Printable(strHome)
                << ") and $XDG_DATA_HOME gives no absolute one\n";
        else
            err << "merovil-cli: nowhere to copy to: neither $XDG_DATA_HOME nor $HOME is set\n";
        return 1;
    }
    const fs::path targetData = target / "Dane";
    std::error_code error;
    // A folder that already exists is no error; only a failure to create it stops the copy.
    fs::create_directories(target, error);
    if (error) {
        err << "merovil-cli: cannot create " << CliArguments::Printable(FileSystem::Utf8FromPath(target)) << ": "
            << error.message() << '\n';
        return 1;
    }
    // Copies take turns: the one that finds the folder locked waits, then
    // finds the copy made. A staging folder seen under the lock is no other
    // copy's: one cut short by a signal that could not be caught (SIGKILL, a
    // power cut) left it.
    const CFolderLock lock(target);
    const auto alreadyThere = [&] {
        err << "merovil-cli: " << CliArguments::Printable(FileSystem::Utf8FromPath(targetData))
            << " already exists; nothing copied (rename or remove it to copy again)\n";
        return 1;
    };
    // symlink_status does not follow a link, so even a dangling link named Dane blocks the copy;
    // this check comes before any stale folder is touched.
    if (fs::exists(fs::symlink_status(targetData, error)))
        return alreadyThere();
    // Staging folders are removed only while the lock is held, since otherwise one of them could
    // belong to a copy that is running now.
    if (lock.IsHeld()) {
        std::vector<fs::path> stale;
        // Names are gathered first and removed only after the listing ends; if the folder cannot
        // be opened, the list is empty.
        for (const fs::directory_entry& entry : fs::directory_iterator(target, error))
            if (IsStagingFolder(entry))
                stale.push_back(entry.path());
        for (const fs::path& folder : stale)
            if (fs::remove_all(folder, error) != static_cast<std::uintmax_t>(-1))
                out << "Removed " << FileSystem::Utf8FromPath(folder) << ", left by a copy cut short\n";
            else
                err << "merovil-cli: cannot remove " << CliArguments::Printable(FileSystem::Utf8FromPath(folder))
                    << ", left by a copy cut short: " << error.message() << '\n';
    }

    // The files go into a folder of their own that is renamed into place
    // whole: a copy cut short leaves no half-filled Dane to be found, and a
    // signal that ends the program takes the folder with it.
    CRemoveOnSignal removal;
    fs::path staging;
    {
        const CRemoveOnSignal::CDefer defer;
        // The folder and every file the copy will put into it are registered while a CDefer
        // exists, before any file is written.
        staging = FileSystem::MakeUniqueFolder(target, kStagingPrefix, error);
        if (!staging.empty()) {
            removal.Add(FileSystem::Utf8FromPath(staging), CRemoveOnSignal::Kind::Folder);
            for (const DataFileId file : kDataFileIds)
                removal.Add(FileSystem::Utf8FromPath(staging / DataFileName(file)), CRemoveOnSignal::Kind::File);
        }
    }
    if (staging.empty()) {
        err << "merovil-cli: cannot create a folder in " << CliArguments::Printable(FileSystem::Utf8FromPath(target))
            << ": " << error.message() << '\n';
        return 1;
    }
    // An installed base that lacks a file (a damaged install) is copied with
    // what it has, so that the user can mend the copy; a base named with
    // --data must be whole.
    bool bCopied = true;
    std::vector<fs::path> missing;
    for (const DataFileId file : kDataFileIds) {
        const fs::path from = source / DataFileName(file);
        // Only without --data is a missing source file passed over and listed, and a status error
        // counts as missing; with --data the file goes to CopyForEditing, and its failure stops
        // the copy.
        if (m_strData.empty() && !fs::exists(fs::status(from, error))) {
            missing.push_back(from);
            continue;
        }
        // Once one file fails, && skips CopyForEditing for the rest, while the loop still records
        // missing files.
        bCopied = bCopied && CopyForEditing(from, staging / DataFileName(file), err);
    }
    bool bTaken = false; // another copy made at the same time won
    if (bCopied) {
        const CRemoveOnSignal::CDefer defer;
        fs::rename(staging, targetData, error);
        // Released only on success, so that after a failed rename a signal still takes the staging
        // folder, while the renamed Dane is left alone.
        if (!error)
            removal.ReleaseAll();
        std::error_code statusError;
        // A failed rename with a Dane now in place means another copy finished first; it is
        // reported as already there, still with status 1.
        bTaken = error && fs::exists(fs::symlink_status(targetData, statusError));
        if (error && !bTaken)
            err << "merovil-cli: cannot create " << CliArguments::Printable(FileSystem::Utf8FromPath(targetData))
                << ": " << error.message() << '\n';
        bCopied = !error;
    }
    if (!bCopied) {
        // On any failure the staging folder is removed; an error from this removal goes
        // unreported.
        fs::remove_all(staging, error);
        return bTaken ? alreadyThere() : 1;
    }
    out << "Copied the contact base " << FileSystem::Utf8FromPath(source) << "\n    to "
        << FileSystem::Utf8FromPath(targetData) << '\n';

    // The manual lies beside its Dane; an edited one is kept.
    const fs::path manual = source.parent_path() / kManual;
    const fs::path targetManual = target / kManual;
    int nExit = 0;
    // Any entry at the manual's place, even a link, is kept. A missing source manual is no
    // failure; only a failed copy sets status 1.
    if (fs::exists(fs::symlink_status(targetManual, error)))
        out << "Kept the manual already in " << FileSystem::Utf8FromPath(targetManual) << '\n';
    else if (!fs::exists(manual, error))
        out << "No manual beside " << FileSystem::Utf8FromPath(source) << "; none copied\n";
    else if (CopyManual(manual, targetManual, err))
        out << "Copied the manual " << FileSystem::Utf8FromPath(manual) << "\n    to "
            << FileSystem::Utf8FromPath(targetManual) << '\n';
    else
        nExit = 1;
    out << "Edit the files there: merovil and merovil-cli use this copy when the working directory has no Dane "
           "of its own.\n";
    // Missing files are named after the success lines: the copy exists but cannot be used yet,
    // hence status 1.
    for (const fs::path& path : missing) {
        err << "merovil-cli: the installed contact base has no "
            << CliArguments::Printable(FileSystem::Utf8FromPath(path))
            << ": the copy lacks it too; add one before the copy can be used\n";
        nExit = 1;
    }
    return nExit;
}

int CDataCommand::Convert(std::ostream& out, std::ostream& err) const
{
    const auto data = DataFolder(m_strData, err, m_environment);
    if (!data)
        return 1;
    const bool bToCp1250 = *m_bConvertToCp1250;
    const char* const pszTarget = bToCp1250 ? "Windows-1250" : "UTF-8";
    int nExit = 0;
    for (const DataFileId file : kDataFileIds) {
        const std::string strPath = FileSystem::Utf8FromPath(FileSystem::PathFromUtf8(*data) / DataFileName(file));
        CPageMemory buffer;
        std::string_view bytes;
        std::string strReason;
        if (!CDataFile::ReadAll(strPath, buffer, bytes, strReason)) {
            err << "merovil-cli: cannot read " << CliArguments::Printable(strPath) << ": " << strReason << '\n';
            nExit = 1;
            continue;
        }
        const CDataFile::Encoding encoding = CDataFile::DetectEncoding(bytes);
        const bool bIsCp1250 = encoding == CDataFile::Encoding::Cp1250;
        // Both ways go through the Windows-1250 form the program reads. A
        // Windows-1250 file may hold lines an editor saved in UTF-8: those
        // are taken as UTF-8, which mends such a mixed file.
        std::string strCp1250;
        std::size_t nLost = 0;
        bool bMixed = false;
        if (bIsCp1250) {
            // Splits the file into lines that keep their '\n', and a last line without one is
            // taken whole. Example: ab\ncd gives ab\n and then cd.
            for (std::string_view rest = bytes; !rest.empty();) {
                const std::size_t nEnd = rest.find('\n');
                const std::string_view line = rest.substr(0, nEnd == std::string_view::npos ? rest.size() : nEnd + 1);
                rest.remove_prefix(line.size());
                const CodePage::Utf8Scan scan = CodePage::ScanUtf8(line);
                // Only a line that is valid UTF-8 and holds a multi-byte character is re-encoded;
                // ASCII lines and lines that are not UTF-8 stay as Windows-1250.
                if (scan.bValid && scan.bMultiByte) {
                    bMixed = true;
                    std::string strLine(line);
                    strLine.resize(CodePage::WriteUtf8AsCp1250(strLine, strLine.data()));
                    strCp1250 += strLine;
                } else {
                    strCp1250 += line;
                }
            }
        } else {
            // A UTF-8 file drops its byte order mark here, and each character that has no
            // Windows-1250 form is counted in nLost.
            std::string_view utf8 = bytes;
            if (encoding == CDataFile::Encoding::Utf8WithBom)
                utf8.remove_prefix(CDataFile::s_svByteOrderMark.size());
            strCp1250.assign(utf8);
            strCp1250.resize(CodePage::WriteUtf8AsCp1250(utf8, strCp1250.data(), &nLost));
        }
        // Nothing to do: a file already in the code page (a pure ASCII one is in both).
        if (!bMixed && (bIsCp1250 == bToCp1250 || (bIsCp1250 && CodePage::ScanUtf8(bytes).bValid))) {
            out << strPath << ": already " << pszTarget << '\n';
            continue;
        }
        // One character that cannot be converted leaves the whole file as it was; the remaining
        // files are still converted.
        if (nLost > 0) {
            err << "merovil-cli: " << CliArguments::Printable(strPath) << ": " << nLost
                << " characters have no Windows-1250 form; left as it is ('merovil-cli check' names their lines)\n";
            nExit = 1;
            continue;
        }
        const std::string strNew = bToCp1250 ? strCp1250 : CodePage::Cp1250ToUtf8(strCp1250);
        // The old bytes, as read, are the backup: no second read of a file that may change.
        COutputFile backup;
        COutputFile output;
        // By short-circuit order the .bak is committed before the file itself is opened, so a
        // failed backup leaves the original untouched; the reason shown is the backup's when it
        // has one.
        if (!backup.Open(strPath + ".bak") || !backup.Write(bytes) || !backup.Commit() || !output.Open(strPath)
            || !output.Write(strNew) || !output.Commit()) {
            err << "merovil-cli: cannot convert " << CliArguments::Printable(strPath) << ": "
                << (backup.GetReason().empty() ? output.GetReason() : backup.GetReason()) << '\n';
            nExit = 1;
            continue;
        }
        out << strPath << ": now " << pszTarget << " (the old file is " << strPath << ".bak)\n";
    }
    return nExit;
}
