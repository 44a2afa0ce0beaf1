/*
 * Windows versions of the FileSystem queries, plus a CFolderLock that holds nothing: its
 * constructor leaves the descriptor at -1, so IsHeld is false and callers go on unlocked.
 * Environment values are read through the wide-character runtime and turned into UTF-8, and the
 * executable path comes from GetModuleFileNameW with a buffer that grows.
 */
#include "platform/FileSystem.h"

#include <cstdlib>
#include <vector>
#include <windows.h>

namespace FileSystem
{
std::optional<std::string> Variable(const char* pszName)
{
    // Going through a path turns the UTF-8 name into UTF-16 for _wgetenv; the value comes back to
    // UTF-8 the same way.
    const std::wstring strName = PathFromUtf8(pszName).wstring();
    const wchar_t* pszValue = ::_wgetenv(strName.c_str());
    return pszValue ? std::optional<std::string>(Utf8FromPath(pszValue)) : std::nullopt;
}

std::filesystem::path ExecutablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD nLength = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (nLength == 0)
            return std::filesystem::path();
        // A length equal to the buffer size means the name was cut short, so the buffer doubles
        // from MAX_PATH until it reaches 32768.
        if (nLength < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), nLength));
        if (buffer.size() >= 32768) // the longest path Windows has
            return std::filesystem::path();
        buffer.resize(buffer.size() * 2);
    }
}

char ListSeparator()
{
    return ';';
}

std::optional<std::string> UserDataFolder()
{
    return Variable("APPDATA");
}

std::string SharedDataFolders()
{
    std::string strList;
    for (const char* pszName : { "LOCALAPPDATA", "ProgramData" })
        if (const auto strFolder = Variable(pszName); strFolder && !strFolder->empty())
            strList += (strList.empty() ? "" : ";") + *strFolder;
    return strList;
}
}

CFolderLock::CFolderLock(const std::filesystem::path& /*folder*/) { }

CFolderLock::~CFolderLock() = default;
