/*
 * POSIX side of CInputFile. Open keeps a descriptor, Describe stats it, Read pulls bytes from it
 * and Close releases it. Open closes any earlier file first, so one object can be reused.
 */
#include "platform/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CInputFile::Open(const std::string& strPath, int& nError)
{
    Close();
    // Non-blocking, so that a FIFO without a writer cannot hang the load.
    m_nFd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // nError is set on success too, to 0.
    nError = m_nFd < 0 ? errno : 0;
    return m_nFd >= 0;
}

bool CInputFile::Describe(Kind& kind, std::uint64_t& nSize, int& nError) const
{
    struct stat info
    { };
    if (::fstat(m_nFd, &info) != 0) {
        nError = errno;
        return false;
    }
    kind = S_ISREG(info.st_mode) ? Kind::Regular : S_ISDIR(info.st_mode) ? Kind::Directory : Kind::Other;
    // A negative st_size is reported as 0.
    nSize = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

std::ptrdiff_t CInputFile::Read(char* pBuffer, std::size_t nBytes, int& nError) const
{
    for (;;) {
        const ssize_t nRead = ::read(m_nFd, pBuffer, nBytes);
        if (nRead >= 0)
            return nRead;
        // EINTR loops back; any other error goes out through nError.
        if (errno != EINTR) {
            nError = errno;
            return -1;
        }
    }
}

void CInputFile::Close()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
}
