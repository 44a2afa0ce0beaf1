#include "platform/FileSystem.h"

#include <cstdlib>
#include <system_error>

namespace FileSystem
{
std::optional<std::string> Variable(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue ? std::optional<std::string>(pszValue) : std::nullopt;
}

std::filesystem::path ExecutablePath()
{
    // argv[0] may be a bare name found on PATH or a link from elsewhere.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

char ListSeparator()
{
    return ':';
}

std::optional<std::string> UserDataFolder()
{
    return std::nullopt;
}

std::string SharedDataFolders()
{
    return "/usr/local/share:/usr/share";
}
}
