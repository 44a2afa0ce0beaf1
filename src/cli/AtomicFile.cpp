#include "cli/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool WriteAll(int nFd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t nWritten = ::write(nFd, bytes.data(), bytes.size());
        if (nWritten < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}
} // namespace

bool CAtomicFile::Write(const std::string& strPath, std::string_view bytes, std::string& strReason)
{
    std::string strTemplate = strPath + ".tmp-XXXXXX";
    std::vector<char> name(strTemplate.begin(), strTemplate.end());
    name.push_back('\0');
    const int nFd = ::mkostemp(name.data(), O_CLOEXEC);
    if (nFd < 0) {
        strReason = std::strerror(errno);
        return false;
    }
    const auto fail = [&](int nError, bool bOpen) {
        strReason = std::strerror(nError);
        if (bOpen)
            ::close(nFd);
        ::unlink(name.data());
        return false;
    };

    // mkstemp makes the file private; give it the mode a new file would get.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    if (::fchmod(nFd, 0666 & ~nMask) != 0)
        return fail(errno, true);
    if (!WriteAll(nFd, bytes))
        return fail(errno, true);
    if (::fsync(nFd) != 0)
        return fail(errno, true);
    if (::close(nFd) != 0)
        return fail(errno, false);
    if (::rename(name.data(), strPath.c_str()) != 0)
        return fail(errno, false);

    // The rename itself lasts only once the directory is on disk; a failure
    // here no longer risks the file, so it is not reported.
    const std::size_t nSlash = strPath.rfind('/');
    const std::string strDirectory = nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strPath.substr(0, nSlash);
    const int nDirectory = ::open(strDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nDirectory >= 0) {
        ::fsync(nDirectory);
        ::close(nDirectory);
    }
    return true;
}
