#include "platform/OutputFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <sys/stat.h>
#include <windows.h>

namespace
{
// Windows' error as the errno the rest of the program reports.
int ErrnoOf(DWORD nError)
{
    switch (nError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: // open elsewhere, or not ours to delete
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

std::wstring Wide(const std::string& strPath)
{
    return FileSystem::PathFromUtf8(strPath).wstring();
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string FolderOf(const std::string& strPath)
{
    const std::size_t nSlash = strPath.find_last_of("/\\");
    if (nSlash == std::string::npos)
        return strPath.size() >= 2 && strPath[1] == ':' ? strPath.substr(0, 2) : ".";
    return strPath.substr(0, nSlash + 1);
}

std::string TemporaryName(const std::string& strFolder)
{
    static std::random_device s_device;
    const unsigned long long nRandom = (static_cast<unsigned long long>(s_device()) << 32) ^ s_device();
    char szName[40];
    std::snprintf(szName, sizeof szName, ".merovil-%016llx.tmp", nRandom);
    if (strFolder.empty() || strFolder == ".")
        return szName;
    return strFolder + (IsSeparator(strFolder.back()) || strFolder.back() == ':' ? "" : "\\") + szName;
}

// NUL, CON, COM1 and the like: names that open a device in every folder.
bool IsDevice(const std::wstring& strPath)
{
    const HANDLE hFile = ::CreateFileW(strPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const DWORD nType = ::GetFileType(hFile);
    ::CloseHandle(hFile);
    return nType != FILE_TYPE_DISK;
}

// The number of names a file has; 0 where it cannot be told.
DWORD CountLinks(const std::wstring& strPath)
{
    const HANDLE hFile = ::CreateFileW(strPath.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info {};
    const DWORD nLinks = ::GetFileInformationByHandle(hFile, &info) ? info.nNumberOfLinks : 0;
    ::CloseHandle(hFile);
    return nLinks;
}

// Puts the temporary file in the target's place. ReplaceFileW keeps what
// the old file had that a move would drop: its ACL, attributes (hidden,
// system), creation time and alternate data streams. A move serves where
// it says it cannot be used: no file there (a new one, or one deleted
// meanwhile), a file system without it (some network shares), or the old
// file already removed and the new one not renamed in.
DWORD MoveIntoPlace(const std::wstring& strTemporary, const std::wstring& strTarget, bool bKeepExisting)
{
    if (!bKeepExisting && ::GetFileAttributesW(strTarget.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (::ReplaceFileW(strTarget.c_str(), strTemporary.c_str(), nullptr, 0, nullptr, nullptr))
            return ERROR_SUCCESS;
        switch (const DWORD nError = ::GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_FUNCTION:
        case ERROR_NOT_SUPPORTED:
        case ERROR_CALL_NOT_IMPLEMENTED:
        case ERROR_INVALID_PARAMETER:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT: break;
        default: return nError;
        }
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails where a file is.
    const DWORD nFlags = MOVEFILE_WRITE_THROUGH | (bKeepExisting ? 0 : MOVEFILE_REPLACE_EXISTING);
    return ::MoveFileExW(strTemporary.c_str(), strTarget.c_str(), nFlags) ? ERROR_SUCCESS : ::GetLastError();
}

bool WriteAll(int nFd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const unsigned nChunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const int nWritten = ::_write(nFd, bytes.data(), nChunk);
        if (nWritten < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}
} // namespace

bool COutputFile::Fail(int nError)
{
    Abort();
    m_nError = nError;
    m_strReason = std::strerror(nError);
    return false;
}

bool COutputFile::Open(const std::string& strPath, Existing existing)
{
    Abort();
    m_strReason.clear();
    m_nError = 0;
    if (strPath.empty())
        return Fail(ENOENT);
    if (IsSeparator(strPath.back()))
        return Fail(EISDIR);
    m_bKeepExisting = existing == Existing::Keep;
    m_strTarget = strPath;
    m_strFolder = FolderOf(strPath);
    if (m_bKeepExisting) {
        if (FileSystem::Exists(strPath))
            return Fail(EEXIST);
        if (CreateTemporary(nullptr))
            return true;
        return Fail(errno);
    }

    const std::wstring strWide = Wide(strPath);
    struct _stat64 st
    { };
    const bool bExists = ::_wstat64(strWide.c_str(), &st) == 0;
    if (bExists && (st.st_mode & _S_IFMT) == _S_IFDIR)
        return Fail(EISDIR);
    if (IsDevice(strWide)) {
        // A device (NUL, CON): written as the command prompt's ">" writes it.
        m_nFd = ::_wopen(
            strWide.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        if (m_nFd < 0)
            return Fail(errno);
        m_mode = Mode::Direct;
        return true;
    }
    // A read-only file is refused, as ">" refuses it.
    if (bExists && ::_waccess(strWide.c_str(), 2) != 0)
        return Fail(errno);
    // A replacement would give only this name the new output.
    if (bExists && CountLinks(strWide) > 1) {
        if (PutInPlace())
            return true;
        return Fail(errno);
    }
    if (CreateTemporary(nullptr))
        return true;
    const int nError = errno;
    if (bExists && PutInPlace())
        return true;
    return Fail(nError);
}

bool COutputFile::CreateTemporary(const struct stat* /*pOld*/)
{
    // New files take the folder's permissions, as the old file did.
    return CreateNamedTemporary();
}

bool COutputFile::CreateNamedTemporary()
{
    // No console event between making the file and arming its removal.
    const CRemoveOnSignal::CDefer defer;
    DWORD nError = ERROR_FILE_EXISTS;
    for (int nTry = 0; nTry < 100 && nError == ERROR_FILE_EXISTS; ++nTry) {
        m_strTemporary = TemporaryName(m_strFolder);
        m_strWideTemporary = Wide(m_strTemporary);
        // Shared for deletion, so that the console handler can delete it
        // while it is open; it goes once the process has ended.
        const HANDLE hFile = ::CreateFileW(m_strWideTemporary.c_str(), GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE) {
            nError = ::GetLastError();
            continue;
        }
        m_nFd = ::_open_osfhandle(reinterpret_cast<intptr_t>(hFile), _O_WRONLY | _O_BINARY);
        if (m_nFd < 0) {
            ::CloseHandle(hFile);
            ::DeleteFileW(m_strWideTemporary.c_str());
            nError = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
        m_mode = Mode::Named;
        m_removal.Add(m_strTemporary, CRemoveOnSignal::Kind::File);
        return true;
    }
    m_strTemporary.clear();
    m_strWideTemporary.clear();
    errno = ErrnoOf(nError);
    return false;
}

bool COutputFile::PutInPlace()
{
    m_nFd = ::_wopen(Wide(m_strTarget).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (m_nFd < 0)
        return false;
    m_mode = Mode::InPlace;
    m_bTruncatePending = true;
    return true;
}

bool COutputFile::Write(std::string_view bytes)
{
    if (m_mode == Mode::Closed)
        return Fail(EBADF);
    if (m_bTruncatePending && !bytes.empty()) {
        if (::_chsize_s(m_nFd, 0) != 0)
            return Fail(errno);
        m_bTruncatePending = false;
    }
    if (!WriteAll(m_nFd, bytes))
        return Fail(errno);
    return true;
}

bool COutputFile::Commit()
{
    if (m_mode == Mode::Closed)
        return Fail(EBADF);
    if (m_bTruncatePending && ::_chsize_s(m_nFd, 0) != 0)
        return Fail(errno);
    m_bTruncatePending = false;
    if (m_mode != Mode::Direct && ::_commit(m_nFd) != 0)
        return Fail(errno);
    const int nFd = m_nFd;
    m_nFd = -1;
    if (::_close(nFd) != 0)
        return Fail(errno);
    if (m_mode == Mode::Named) {
        DWORD nMoveError = ERROR_SUCCESS;
        {
            const CRemoveOnSignal::CDefer defer;
            nMoveError = MoveIntoPlace(m_strWideTemporary, Wide(m_strTarget), m_bKeepExisting);
            if (nMoveError == ERROR_SUCCESS)
                m_removal.ReleaseAll();
        }
        if (nMoveError != ERROR_SUCCESS)
            return Fail(ErrnoOf(nMoveError));
        m_strTemporary.clear();
        m_strWideTemporary.clear();
    }
    m_mode = Mode::Closed;
    return true;
}

void COutputFile::Abort()
{
    const int nError = errno;
    if (m_nFd >= 0)
        ::_close(m_nFd);
    m_nFd = -1;
    if (m_mode == Mode::Named) {
        const CRemoveOnSignal::CDefer defer;
        ::DeleteFileW(m_strWideTemporary.c_str());
        m_removal.ReleaseAll();
    }
    m_strTemporary.clear();
    m_strWideTemporary.clear();
    m_bTruncatePending = false;
    m_mode = Mode::Closed;
    errno = nError;
}
