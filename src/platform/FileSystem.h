#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Paths, environment variables and the program's own place, as each system
// names them. The program keeps every path and value as UTF-8 text; these
// convert at the edge, so that a folder named "Kontakty Żółć" works on
// Windows too, whose narrow file names are in the ANSI code page.
namespace FileSystem
{
// A path from UTF-8 text, and back.
std::filesystem::path PathFromUtf8(std::string_view svPath);
std::string Utf8FromPath(const std::filesystem::path& path);

// The variable's value as UTF-8; nullopt when it is not set.
std::optional<std::string> Variable(const char* pszName);

// The running program's executable, links resolved; empty when unknown.
std::filesystem::path ExecutablePath();

// What separates the folders of a list in one variable: ':' (PATH,
// XDG_DATA_DIRS) or, on Windows, ';'.
char ListSeparator();

// Where the system keeps a user's own application data when XDG_DATA_HOME is
// not set: nullopt where the XDG default ($HOME/.local/share) applies, or
// %APPDATA% on Windows.
std::optional<std::string> UserDataFolder();

// The folders, as one list, searched for data shared by all users when
// XDG_DATA_DIRS names none: /usr/local/share and /usr/share, or
// %LOCALAPPDATA% and %ProgramData% on Windows.
std::string SharedDataFolders();

// A new, empty folder in folder, named svPrefix and six random letters; an
// empty path with the reason when none could be made.
std::filesystem::path MakeUniqueFolder(
    const std::filesystem::path& folder, std::string_view svPrefix, std::error_code& error);

// Whether anything (a dangling link too) is at the path.
bool Exists(const std::string& strPath);
}

// An exclusive lock on a folder, waited for when another holds it, and held
// until the object ends or the process does, however it ends. Not held where
// the file system has no such lock (some network file systems; Windows,
// where folders cannot be locked): the caller goes on without it.
class CFolderLock final
{
public:
    explicit CFolderLock(const std::filesystem::path& folder);
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    bool IsHeld() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};
