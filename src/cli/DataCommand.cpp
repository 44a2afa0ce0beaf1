#include "cli/DataCommand.h"

#include "base/DataFileNames.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr char kManual[] = "opis.html";

void ReportNotFound(std::ostream& err, const CDataLocation::Result& result)
{
    CDataLocation::WriteNotFound(err, "merovil-cli", result);
    err << "merovil-cli: give one with --data DIR\n";
}

fs::path Absolute(const std::string& strPath, const fs::path& workingDirectory)
{
    const fs::path path(strPath);
    return (path.is_relative() ? workingDirectory / path : path).lexically_normal();
}

// A copy is for editing, even of files installed read-only.
bool CopyForEditing(const fs::path& from, const fs::path& to, std::ostream& err)
{
    std::error_code error;
    if (!fs::copy_file(from, to, fs::copy_options::none, error)) {
        err << "merovil-cli: cannot copy " << from.string() << " to " << to.string() << ": " << error.message() << '\n';
        return false;
    }
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    return true;
}
} // namespace

int CDataCommand::Run(std::ostream& out, std::ostream& err) const
{
    if (m_bCopy)
        return Copy(out, err);

    if (!m_strData.empty()) {
        const fs::path folder = Absolute(m_strData, m_environment.workingDirectory);
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            err << "merovil-cli: --data " << m_strData << ": no such folder\n";
            return 1;
        }
        out << folder.string() << "\n  given with --data\n";
        return 0;
    }

    const CDataLocation::Result result = CDataLocation(m_environment).Find();
    if (!result.found) {
        ReportNotFound(err, result);
        return 1;
    }
    out << (result.found->folder / "Dane").string() << '\n';
    out << "  found: " << CDataLocation::RuleText(result.found->rule) << '\n';
    if (result.tried.size() > 1) {
        out << "  passed over:\n";
        CDataLocation::WritePassedOver(out, result.tried, "    ");
    }
    return 0;
}

std::optional<std::string> CDataCommand::DataFolder(
    const std::string& strData, std::ostream& err, const CDataLocation::Environment& environment)
{
    if (!strData.empty())
        return strData;
    const CDataLocation::Result result = CDataLocation(environment).Find();
    if (result.found)
        return (result.found->folder / "Dane").string();
    ReportNotFound(err, result);
    return std::nullopt;
}

int CDataCommand::Copy(std::ostream& out, std::ostream& err) const
{
    const CDataLocation location(m_environment);
    fs::path source;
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
        err << "merovil-cli: nowhere to copy to: neither $XDG_DATA_HOME nor $HOME is set\n";
        return 1;
    }
    const fs::path targetData = target / "Dane";
    std::error_code error;
    if (fs::exists(fs::symlink_status(targetData, error))) {
        err << "merovil-cli: " << targetData.string()
            << " already exists; nothing copied (rename or remove it to copy again)\n";
        return 1;
    }
    fs::create_directories(target, error);
    if (error) {
        err << "merovil-cli: cannot create " << target.string() << ": " << error.message() << '\n';
        return 1;
    }

    // The files go into a folder of their own that is renamed into place
    // whole: a copy cut short leaves no half-filled Dane to be found.
    std::string strStaging = (target / ".Dane-XXXXXX").string();
    if (!mkdtemp(strStaging.data())) {
        err << "merovil-cli: cannot create a folder in " << target.string() << ": "
            << std::generic_category().message(errno) << '\n';
        return 1;
    }
    const fs::path staging(strStaging);
    bool bCopied = true;
    for (const DataFileId file : kDataFileIds)
        bCopied = bCopied && CopyForEditing(source / DataFileName(file), staging / DataFileName(file), err);
    if (bCopied) {
        fs::rename(staging, targetData, error);
        if (error) {
            err << "merovil-cli: cannot create " << targetData.string() << ": " << error.message() << '\n';
            bCopied = false;
        }
    }
    if (!bCopied) {
        fs::remove_all(staging, error);
        return 1;
    }
    out << "Copied the contact base " << source.string() << "\n    to " << targetData.string() << '\n';

    // The manual lies beside its Dane; an edited one is kept.
    const fs::path manual = source.parent_path() / kManual;
    const fs::path targetManual = target / kManual;
    int nExit = 0;
    if (fs::exists(fs::symlink_status(targetManual, error)))
        out << "Kept the manual already in " << targetManual.string() << '\n';
    else if (!fs::exists(manual, error))
        out << "No manual beside " << source.string() << "; none copied\n";
    else if (CopyForEditing(manual, targetManual, err))
        out << "Copied the manual " << manual.string() << "\n    to " << targetManual.string() << '\n';
    else
        nExit = 1;
    out << "Edit the files there: merovil and merovil-cli use this copy when the working directory has no Dane "
           "of its own.\n";
    return nExit;
}
