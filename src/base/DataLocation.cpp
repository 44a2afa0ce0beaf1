/*
 * Finds the folder whose Dane subfolder holds a contact base by trying candidate places in a fixed
 * rule order. Places builds the list from the Environment snapshot taken at construction,
 * normalizing each folder and dropping repeats, and Search checks them in turn, stopping at the
 * first that holds at least one data file. Every place looked at keeps its rejection reason, so
 * WritePassedOver and WriteNotFound can report the whole search. Nothing is read from the process
 * after OfProcess, so a filled-in Environment gives the same search anywhere.
 */
#include "base/DataLocation.h"

#include "base/DataFileNames.h"
#include "platform/FileSystem.h"

#include <ostream>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace fs = std::filesystem;

namespace
{
// The variable's folder when it names an absolute one: the XDG rules ignore
// relative paths, and an empty variable counts as unset.
std::optional<fs::path> AbsoluteFolder(const std::optional<std::string>& strValue)
{
    if (!strValue || strValue->empty())
        return std::nullopt;
    fs::path folder = FileSystem::PathFromUtf8(*strValue);
    if (folder.is_relative())
        return std::nullopt;
    return folder;
}

// Why folder/Dane holds no contact base; empty when it holds one.
std::string Rejection(const fs::path& folder)
{
    std::error_code error;
    const fs::path dane = folder / "Dane";
    // The error code is ignored: a Dane that cannot be inspected counts as missing.
    if (!fs::is_directory(dane, error))
        return "no Dane folder";
    std::string strNone = "Dane holds none of ";
    for (const DataFileId file : kDataFileIds) {
        // symlink_status makes even a dangling link count as present; the first file found ends
        // the check, and the list of names is built only while none has been.
        if (fs::exists(fs::symlink_status(dane / DataFileName(file), error)))
            return std::string();
        strNone += std::string(file == kDataFileIds.front() ? "" : ", ") + DataFileName(file);
    }
    return strNone;
}
} // namespace

CDataLocation::Environment CDataLocation::Environment::OfProcess()
{
    Environment environment;
    // Where XDG_DATA_HOME is unset, Windows names the user's data folder.
    environment.strXdgDataHome = FileSystem::Variable("XDG_DATA_HOME");
    if (!environment.strXdgDataHome)
        environment.strXdgDataHome = FileSystem::UserDataFolder();
    environment.strXdgDataDirs = FileSystem::Variable("XDG_DATA_DIRS");
    environment.strHome = FileSystem::Variable("HOME");
    std::error_code error;
    // On failure the path stays empty, which Search reports as an unknown working directory.
    environment.workingDirectory = fs::current_path(error);
    environment.executable = FileSystem::ExecutablePath();
    return environment;
}

CDataLocation::CDataLocation(Environment environment)
    : m_environment(std::move(environment))
{ }

CDataLocation::Result CDataLocation::Find() const
{
    return Search(Places(false));
}

CDataLocation::Result CDataLocation::FindInstalled() const
{
    return Search(Places(true));
}

fs::path CDataLocation::UserFolder() const
{
    // Normalizing joins a trailing separator cleanly, so "/home/a/" gives "/home/a/merovil".
    if (const auto dataHome = AbsoluteFolder(m_environment.strXdgDataHome))
        return (*dataHome / "merovil").lexically_normal();
    if (const auto home = AbsoluteFolder(m_environment.strHome))
        return (*home / ".local/share/merovil").lexically_normal();
    return fs::path();
}

std::string CDataLocation::RuleText(Rule rule)
{
    switch (rule) {
    case Rule::WorkingDirectory: return "Dane in the working directory";
    case Rule::DataHome: return "merovil/Dane under $XDG_DATA_HOME (the user's own copy)";
    case Rule::DataDirs: return "merovil/Dane under a folder of $XDG_DATA_DIRS";
    case Rule::Installed:
        // Windows keeps it beside the program.
        return InstalledFromBin() == "." ? "Dane beside the program"
                                         : "share/merovil/Dane of the prefix the program is installed in";
    }
    return std::string();
}

void CDataLocation::WritePassedOver(std::ostream& stream, const std::vector<Place>& places, const char* pszIndent)
{
    for (const Place& place : places) {
        if (place.strRejected.empty())
            continue;
        stream << pszIndent;
        // A place with no folder has no path to print, so its rule is described instead.
        if (place.folder.empty())
            stream << RuleText(place.rule);
        else
            stream << FileSystem::Utf8FromPath(place.folder / "Dane");
        stream << ": " << place.strRejected << '\n';
    }
}

void CDataLocation::WriteNotFound(std::ostream& stream, std::string_view svProgram, const Result& result)
{
    stream << svProgram << ": no contact base found (a Dane folder with " << DataFileName(kDataFileIds[0]) << ", "
           << DataFileName(kDataFileIds[1]) << " and " << DataFileName(kDataFileIds[2]) << "); looked in:\n";
    WritePassedOver(stream, result.tried, "  ");
}

fs::path CDataLocation::InstalledFromBin()
{
    return fs::path(MEROVIL_SHARE_FROM_BIN);
}

std::vector<CDataLocation::Place> CDataLocation::Places(bool bInstalledOnly) const
{
    std::vector<Place> places;
    // A long $XDG_DATA_DIRS full of repeats must not cost quadratic time.
    std::unordered_set<fs::path::string_type> seen;
    auto add = [&places, &seen](fs::path folder, Rule rule) {
        folder = folder.lexically_normal();
        // Repeats are keyed by the normalized native string, so "/usr/share/" and "/usr/share"
        // collide and the earlier rule keeps the place; empty folders skip this check so that each
        // rule without a folder is still listed with its own reason.
        if (!folder.empty() && !seen.insert(folder.native()).second)
            return;
        places.push_back(Place { std::move(folder), rule, std::string() });
    };

    if (!bInstalledOnly) {
        add(m_environment.workingDirectory, Rule::WorkingDirectory);
        add(UserFolder(), Rule::DataHome);
    }

    // Relative entries are invalid and ignored; with none left the default applies.
    const auto split = [this](const std::string& strDirs) {
        std::vector<fs::path> dirs;
        // Running while nStart <= size also reads the entry after a trailing separator; "/a::/b"
        // gives "/a", an empty entry that AbsoluteFolder drops, and "/b".
        for (std::size_t nStart = 0; nStart <= strDirs.size();) {
            std::size_t nEnd = strDirs.find(m_environment.cListSeparator, nStart);
            if (nEnd == std::string::npos)
                nEnd = strDirs.size();
            if (const auto dir = AbsoluteFolder(strDirs.substr(nStart, nEnd - nStart)))
                dirs.push_back(*dir);
            nStart = nEnd + 1;
        }
        return dirs;
    };
    std::vector<fs::path> dataDirs = split(m_environment.strXdgDataDirs.value_or(std::string()));
    // The defaults apply when the variable is unset, empty, or names only relative folders.
    if (dataDirs.empty())
        dataDirs = split(m_environment.strDefaultDataDirs);
    for (const fs::path& dir : dataDirs)
        add(dir / "merovil", Rule::DataDirs);

    // The program lives in the prefix's bin folder (or whatever the build
    // installed it to); its data is in the same prefix.
    add(m_environment.executable.empty() ? fs::path() : m_environment.executable.parent_path() / InstalledFromBin(),
        Rule::Installed);
    return places;
}

CDataLocation::Result CDataLocation::Search(std::vector<Place> places)
{
    Result result;
    for (Place& place : places) {
        // Data-dirs entries are absolute folders with merovil appended and are never empty, so the
        // last reason covers only Installed.
        if (place.folder.empty()) {
            place.strRejected = place.rule == Rule::WorkingDirectory ? "the working directory is unknown"
                : place.rule == Rule::DataHome                       ? "neither $XDG_DATA_HOME nor $HOME is set"
                                                                     : "the program's own path is unknown";
            result.tried.push_back(std::move(place));
            continue;
        }
        place.strRejected = Rejection(place.folder);
        // Pushed as a copy because the chosen place is then moved into found; the break leaves it
        // last in tried.
        result.tried.push_back(place);
        if (place.strRejected.empty()) {
            result.found = std::move(place);
            break;
        }
    }
    return result;
}
