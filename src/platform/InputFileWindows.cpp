#include "platform/InputFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

bool CInputFile::Open(const std::string& strPath, int& nError)
{
    Close();
    const std::wstring strWide = FileSystem::PathFromUtf8(strPath).wstring();
    // The C runtime cannot open a folder; it says EACCES, Windows' own word
    // for it. What is there decides the reason.
    std::error_code error;
    if (std::filesystem::is_directory(FileSystem::PathFromUtf8(strPath), error)) {
        nError = EISDIR;
        return false;
    }
    m_nFd = ::_wopen(strWide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    nError = m_nFd < 0 ? errno : 0;
    return m_nFd >= 0;
}

bool CInputFile::Describe(Kind& kind, std::uint64_t& nSize, int& nError) const
{
    struct _stat64 info
    { };
    if (::_fstat64(m_nFd, &info) != 0) {
        nError = errno;
        return false;
    }
    const unsigned nType = static_cast<unsigned>(info.st_mode) & _S_IFMT;
    kind = nType == _S_IFREG ? Kind::Regular : nType == _S_IFDIR ? Kind::Directory : Kind::Other;
    nSize = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

std::ptrdiff_t CInputFile::Read(char* pBuffer, std::size_t nBytes, int& nError) const
{
    // _read takes an unsigned int; the caller reads on until the end.
    const int nRead = ::_read(m_nFd, pBuffer, static_cast<unsigned>(std::min<std::size_t>(nBytes, INT_MAX)));
    if (nRead < 0) {
        nError = errno;
        return -1;
    }
    return nRead;
}

void CInputFile::Close()
{
    if (m_nFd >= 0)
        ::_close(m_nFd);
    m_nFd = -1;
}
