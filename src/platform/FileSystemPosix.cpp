#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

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

CFolderLock::CFolderLock(const std::filesystem::path& folder)
{
    m_nFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_nFd < 0)
        return;
    // flock, not fcntl: it is the open file's, so two threads that open the
    // folder each also wait for each other, and it goes with the last close.
    int nLocked = 0;
    while ((nLocked = ::flock(m_nFd, LOCK_EX)) != 0 && errno == EINTR) { }
    if (nLocked != 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
}

CFolderLock::~CFolderLock()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
}
