#include "base/DataFile.h"

#include "platform/Scan.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor on every path out.
class CFileDescriptor final
{
public:
    explicit CFileDescriptor(int nFd)
        : m_nFd(nFd)
    { }
    ~CFileDescriptor()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_nFd; }

private:
    int m_nFd;
};
} // namespace

bool CDataFile::ReadAll(const std::string& strPath, std::string& bytes, std::string& strReason)
{
    bytes.clear();
    // Non-blocking open, so that a FIFO without a writer cannot hang the load.
    CFileDescriptor file(::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        strReason = std::strerror(errno);
        return false;
    }
    struct stat info
    { };
    if (::fstat(file.Get(), &info) != 0) {
        strReason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        strReason = std::strerror(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        strReason = "not a regular file";
        return false;
    }
    if (info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));

    char buffer[65536];
    for (;;) {
        const ssize_t nRead = ::read(file.Get(), buffer, sizeof buffer);
        if (nRead == 0)
            return true;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            strReason = std::strerror(errno);
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(nRead));
    }
}

bool CDataFile::ReadAll(const std::string& strPath, std::string& bytes, LoadFailure& failure)
{
    if (ReadAll(strPath, bytes, failure.strReason))
        return true;
    failure.strPath = strPath;
    return false;
}

std::string_view CDataFile::UpToEndOfFile(std::string_view bytes)
{
    const std::size_t nCtrlZ = bytes.find('\x1A');
    return nCtrlZ == std::string_view::npos ? bytes : bytes.substr(0, nCtrlZ);
}

std::string_view CDataFile::ContentOf(std::string_view rawLine)
{
    std::string_view line = rawLine.substr(0, rawLine.find('\0'));
    std::size_t nBegin = 0;
    while (nBegin < line.size() && Scan::IsSpace(line[nBegin]))
        ++nBegin;
    std::size_t nEnd = line.size();
    while (nEnd > nBegin && Scan::IsSpace(line[nEnd - 1]))
        --nEnd;
    return line.substr(nBegin, nEnd - nBegin);
}
