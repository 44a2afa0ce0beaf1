#pragma once

#include "platform/FileSystem.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the contact base is. The first of these places whose Dane/ holds a
// contact base wins:
//   1. the working directory;
//   2. merovil/ under $XDG_DATA_HOME (default ~/.local/share; on Windows
//      %APPDATA%): the user's copy;
//   3. merovil/ under each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share;
//      on Windows %LOCALAPPDATA%;%ProgramData%, the list separated by ';');
//   4. share/merovil of the prefix the running program is installed in, found
//      from the executable's own path, so that a moved install finds its data
//      (on Windows the executable's own folder).
// A Dane/ folder holds a contact base when at least one of Opis.frd,
// Imiona.frd and Nazw.frd is in it. One with none of them is some other
// folder ("dane" is Polish for "data") and is passed over; one with only some
// is a damaged base and is chosen, so that loading it names the missing file
// instead of another base being used unnoticed.
class CDataLocation final
{
public:
    enum class Rule
    {
        WorkingDirectory,
        DataHome,
        DataDirs,
        Installed
    };

    // One place looked at: the folder that holds, or would hold, Dane/.
    struct Place
    {
        std::filesystem::path folder; // empty when the rule had no folder to look at
        Rule rule = Rule::WorkingDirectory;
        std::string strRejected; // why it was passed over; empty for the place chosen
    };

    struct Result
    {
        std::optional<Place> found;
        std::vector<Place> tried; // in search order; the place chosen is the last
    };

    // What the search reads from the process. Tests fill in their own.
    struct Environment
    {
        std::optional<std::string> strXdgDataHome;
        std::optional<std::string> strXdgDataDirs;
        std::optional<std::string> strHome;
        std::filesystem::path workingDirectory;
        std::filesystem::path executable; // empty: unknown, rule 4 has nothing to look at
        // What separates the folders of $XDG_DATA_DIRS, and the folders that
        // stand for it where it names none: the system's.
        char cListSeparator = FileSystem::ListSeparator();
        std::string strDefaultDataDirs = FileSystem::SharedDataFolders();

        // This process's variables, working directory and /proc/self/exe.
        static Environment OfProcess();
    };

    explicit CDataLocation(Environment environment);

    // Rules 1 to 4.
    Result Find() const;
    // Rules 3 and 4: the contact base installed with the program.
    Result FindInstalled() const;

    // $XDG_DATA_HOME/merovil, where the user's own copy belongs; empty when
    // neither $XDG_DATA_HOME nor $HOME names an absolute folder.
    std::filesystem::path UserFolder() const;

    // "Dane/ in the working directory" and so on.
    static std::string RuleText(Rule rule);

    // The places passed over, one a line after pszIndent:
    // "  /usr/share/merovil/Dane: no Dane folder".
    static void WritePassedOver(std::ostream& stream, const std::vector<Place>& places, const char* pszIndent);

    // That no contact base was found and where the search looked, each line
    // after "<svProgram>: ".
    static void WriteNotFound(std::ostream& stream, std::string_view svProgram, const Result& result);

    // share/merovil relative to the folder of the installed programs, as the
    // build installs them ("../share/merovil" for the usual bin/ and share/).
    static std::filesystem::path InstalledFromBin();

private:
    std::vector<Place> Places(bool bInstalledOnly) const;
    static Result Search(std::vector<Place> places);

    Environment m_environment;
};
