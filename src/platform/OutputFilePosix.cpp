#include "platform/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#endif
#include <vector>

namespace
{
std::string FolderOf(const std::string& strPath)
{
    const std::size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

// The links in /proc (/proc/self/fd/1, where /dev/stdout leads) stand for
// open files, not for paths: what they point to is opened through them.
bool IsInProc(const std::string& strPath)
{
#ifdef __linux__
    struct statfs fs
    { };
    return ::statfs(FolderOf(strPath).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
#else
    (void)strPath; // no /proc
    return false;
#endif
}

// A name for a temporary file in strFolder that no one else is likely to use.
std::string TemporaryName(const std::string& strFolder)
{
    std::uint64_t nRandom = 0;
#ifdef __linux__
    const bool bRandom = ::getrandom(&nRandom, sizeof nRandom, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof nRandom);
#else
    const bool bRandom = ::getentropy(&nRandom, sizeof nRandom) == 0;
#endif
    if (!bRandom) {
        static std::uint64_t s_nCounter = 0;
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        nRandom = (static_cast<std::uint64_t>(::getpid()) << 40) ^ static_cast<std::uint64_t>(now.tv_nsec)
            ^ (++s_nCounter << 20);
    }
    char szName[40];
    std::snprintf(szName, sizeof szName, "/.merovil-%016llx.tmp", static_cast<unsigned long long>(nRandom));
    return (strFolder == "/" ? "" : strFolder) + szName;
}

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

// A rename lasts only once its folder is on disk. Failing here no longer
// risks the file, so it is not reported.
void SyncFolder(const std::string& strFolder)
{
    const int nFolder = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFolder >= 0) {
        ::fsync(nFolder);
        ::close(nFolder);
    }
}

// rename() that fails with EEXIST where strTo exists. A file system without
// the kernel's no-replace rename gets a link and an unlink.
bool RenameWithoutReplacing(const std::string& strFrom, const std::string& strTo)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    if (::link(strFrom.c_str(), strTo.c_str()) != 0)
        return false;
    ::unlink(strFrom.c_str());
    return true;
}

// Where a path leads once its symbolic links are followed.
struct Target
{
    std::string strPath; // the last path of the chain
    bool bExists = false;
    bool bDirect = false; // a link in /proc: open the path given
    struct stat st
    { };
    int nError = 0; // nonzero: the chain cannot be followed
};

Target Resolve(const std::string& strPath)
{
    Target target;
    target.strPath = strPath;
    // The kernel's own limit on the links of one path.
    for (int nLinks = 0; nLinks <= 40; ++nLinks) {
        if (IsInProc(target.strPath)) {
            target.bDirect = true;
            return target;
        }
        if (::lstat(target.strPath.c_str(), &target.st) != 0) {
            if (errno != ENOENT)
                target.nError = errno;
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.bExists = true;
            return target;
        }
        std::vector<char> link(static_cast<std::size_t>(target.st.st_size > 0 ? target.st.st_size : 255) + 1);
        const ssize_t nLength = ::readlink(target.strPath.c_str(), link.data(), link.size());
        if (nLength < 0) {
            target.nError = errno;
            return target;
        }
        const std::string strLink(link.data(), static_cast<std::size_t>(nLength));
        if (strLink.empty()) {
            target.nError = ENOENT;
            return target;
        }
        target.strPath = strLink.front() == '/' ? strLink : FolderOf(target.strPath) + "/" + strLink;
    }
    target.nError = ELOOP;
    return target;
}

// A field of /proc/self/status ("Umask", "CapEff"); empty where there is none.
std::string StatusField(const char* pszName)
{
#ifdef __linux__
    const int nFd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return std::string();
    std::string text;
    char buffer[4096];
    ssize_t nRead = 0;
    while ((nRead = ::read(nFd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(nRead));
    ::close(nFd);
    std::string strKey = "\n";
    strKey.append(pszName).append(":");
    const std::size_t nAt = text.find(strKey);
    if (nAt == std::string::npos)
        return std::string();
    const std::size_t nStart = text.find_first_not_of(" \t", nAt + strKey.size());
    const std::size_t nEnd = text.find('\n', nStart);
    return nStart == std::string::npos ? std::string() : text.substr(nStart, nEnd - nStart);
#else
    (void)pszName; // no /proc
    return std::string();
#endif
}

// The permission bits of a file made with 0666 in strFolder, as a shell's
// ">" makes it: those its folder's default ACL gives, or else the umask's.
mode_t NewFileMode(const std::string& strFolder)
{
#ifdef __linux__
    // A version, then entries of a 16-bit tag, 16-bit permissions and a 32-bit id.
    unsigned char acl[4096];
    const ssize_t nLength = ::getxattr(strFolder.c_str(), "system.posix_acl_default", acl, sizeof acl);
    if (nLength > 4) {
        unsigned nOwner = 0;
        unsigned nGroup = 0;
        unsigned nOther = 0;
        unsigned nMask = 8; // none
        for (ssize_t i = 4; i + 8 <= nLength; i += 8) {
            const auto word = [&](ssize_t nAt) { return unsigned { acl[nAt] } | unsigned { acl[nAt + 1] } << 8; };
            const unsigned nTag = word(i);
            const unsigned nPermissions = word(i + 2) & 6;
            if (nTag == 0x01)
                nOwner = nPermissions;
            else if (nTag == 0x04)
                nGroup = nPermissions;
            else if (nTag == 0x10)
                nMask = nPermissions;
            else if (nTag == 0x20)
                nOther = nPermissions;
        }
        // With named entries the mask stands in the group's place.
        return static_cast<mode_t>(nOwner << 6 | (nMask != 8 ? nMask : nGroup) << 3 | nOther);
    }
#else
    (void)strFolder; // no ACLs
#endif
    const std::string strMask = StatusField("Umask");
    if (!strMask.empty())
        return 0666 & ~static_cast<mode_t>(std::strtoul(strMask.c_str(), nullptr, 8));
    // umask() can only be read by setting it.
    const mode_t nMask = ::umask(022);
    ::umask(nMask);
    return 0666 & ~nMask;
}

// Whether the process may rename over another user's file in a sticky
// folder (CAP_FOWNER).
bool MayRenameOthersFiles()
{
    const std::string strCapabilities = StatusField("CapEff");
    if (strCapabilities.empty())
        return ::geteuid() == 0;
    constexpr unsigned long long kFowner = 1ULL << 3;
    return (std::strtoull(strCapabilities.c_str(), nullptr, 16) & kFowner) != 0;
}

#ifdef __linux__
// The names of a file's extended attributes, from listxattr or flistxattr.
bool AttributeNames(const std::function<ssize_t(char*, std::size_t)>& list, std::vector<std::string>& names)
{
    std::vector<char> buffer(256);
    ssize_t nLength = 0;
    while ((nLength = list(buffer.data(), buffer.size())) < 0) {
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 4);
    }
    for (const char* p = buffer.data(); p < buffer.data() + nLength; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return true;
}

bool AttributeValue(
    const std::function<ssize_t(const char*, void*, std::size_t)>& get, const std::string& strName, std::string& value)
{
    value.assign(256, '\0');
    ssize_t nLength = 0;
    while ((nLength = get(strName.c_str(), value.data(), value.size())) < 0) {
        if (errno != ERANGE)
            return false;
        value.resize(value.size() * 4);
    }
    value.resize(static_cast<std::size_t>(nLength));
    return true;
}
#endif

// Gives the open file nTo the extended attributes of the file at strFrom,
// the POSIX ACL (system.posix_acl_access) among them; false with errno
// where one cannot be copied. An ACL that the new file inherited from its
// folder and the old file lacks is taken away.
bool CopyAttributes(const std::string& strFrom, int nTo)
{
#ifdef __linux__
    std::vector<std::string> names;
    if (!AttributeNames([&](char* p, std::size_t n) { return ::listxattr(strFrom.c_str(), p, n); }, names))
        return errno == ENOTSUP; // a file system without them
    constexpr char kAcl[] = "system.posix_acl_access";
    for (const std::string& strName : names) {
        // A write drops file capabilities, as it drops the set-user-ID bit:
        // ">" loses them too.
        if (strName == "security.capability")
            continue;
        std::string value;
        std::string current;
        if (!AttributeValue(
                [&](const char* pszName, void* p, std::size_t n) { return ::getxattr(strFrom.c_str(), pszName, p, n); },
                strName, value))
            return false;
        // Most often the security label: set already, and perhaps not ours to set.
        if (AttributeValue([&](const char* pszName, void* p, std::size_t n) { return ::fgetxattr(nTo, pszName, p, n); },
                strName, current)
            && current == value)
            continue;
        if (::fsetxattr(nTo, strName.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    std::string inherited;
    if (std::find(names.begin(), names.end(), kAcl) == names.end()
        && AttributeValue([&](const char* pszName, void* p, std::size_t n) { return ::fgetxattr(nTo, pszName, p, n); },
            kAcl, inherited)
        && ::fremovexattr(nTo, kAcl) != 0)
        return false;
#else
    (void)strFrom; // no extended attributes
    (void)nTo;
#endif
    return true;
}

// Beyond the file size limit a write fails with EFBIG ("File too large")
// instead of ending the process by SIGXFSZ, which says nothing.
class CFileSizeSignalIgnored final
{
public:
    CFileSizeSignalIgnored()
    {
        struct sigaction ignore
        { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_bChanged = ::sigaction(SIGXFSZ, &ignore, &m_old) == 0;
    }
    ~CFileSizeSignalIgnored()
    {
        if (m_bChanged)
            ::sigaction(SIGXFSZ, &m_old, nullptr);
    }
    CFileSizeSignalIgnored(const CFileSizeSignalIgnored&) = delete;
    CFileSizeSignalIgnored& operator=(const CFileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_old
    { };
    bool m_bChanged = false;
};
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
    if (strPath.back() == '/')
        return Fail(EISDIR);
    m_bKeepExisting = existing == Existing::Keep;
    if (m_bKeepExisting) {
        struct stat st
        { };
        if (::lstat(strPath.c_str(), &st) == 0)
            return Fail(EEXIST);
        if (errno != ENOENT)
            return Fail(errno);
        m_strTarget = strPath;
        m_strFolder = FolderOf(m_strTarget);
        if (CreateTemporary(nullptr))
            return true;
        return Fail(errno);
    }

    const Target target = Resolve(strPath);
    if (target.nError != 0)
        return Fail(target.nError);
    if (target.bExists && S_ISDIR(target.st.st_mode))
        return Fail(EISDIR);
    if (target.bDirect || (target.bExists && !S_ISREG(target.st.st_mode))) {
        // As a shell's ">" opens it.
        m_nFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        if (m_nFd < 0)
            return Fail(errno);
        m_mode = Mode::Direct;
        return true;
    }

    m_strTarget = target.strPath;
    m_strFolder = FolderOf(m_strTarget);
    // A file that the user may not write is not replaced either.
    if (target.bExists && ::faccessat(AT_FDCWD, m_strTarget.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(errno);
    // Decided before a byte is written: a rename that fails at the end would
    // throw the whole output away.
    if (target.bExists && !KeepsWhatTheOldFileHad(target.st))
        return PutInPlace() || Fail(errno);
    if (CreateTemporary(target.bExists ? &target.st : nullptr))
        return true;
    const int nError = errno;
    if (target.bExists && PutInPlace())
        return true;
    return Fail(nError);
}

// Whether a new file renamed over the old one keeps what the old one had:
// its other names, and its place in the folder. The owner, group and
// attributes are tried on the temporary file itself.
bool COutputFile::KeepsWhatTheOldFileHad(const struct stat& old)
{
    if (old.st_nlink > 1)
        return false;
    struct stat folder
    { };
    if (::stat(m_strFolder.c_str(), &folder) != 0)
        return true; // the temporary file will fail, and say why
    if (folder.st_dev != old.st_dev)
        return false; // a file mounted over another cannot be renamed over
    // A sticky folder lets only the file's or the folder's owner rename over it.
    return (folder.st_mode & S_ISVTX) == 0 || old.st_uid == ::geteuid() || folder.st_uid == ::geteuid()
        || MayRenameOthersFiles();
}

bool COutputFile::CreateTemporary(const struct stat* pOld)
{
    if (m_bAnonymousAllowed) {
        // Created with 0666 so that the file system gives it a new file's
        // mode (the umask, or a default ACL), which it keeps for Commit;
        // until then only the owner may open it through /proc.
        m_nFd = ::open(m_strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        struct stat st
        { };
        // Commit links it in through /proc, which must be there.
        if (m_nFd >= 0 && ::access(("/proc/self/fd/" + std::to_string(m_nFd)).c_str(), F_OK) == 0
            && ::fstat(m_nFd, &st) == 0) {
            m_mode = Mode::Anonymous;
            m_nFinalMode = st.st_mode & 07777;
        } else if (m_nFd >= 0) {
            ::close(m_nFd);
            m_nFd = -1;
        }
    }
    if (m_mode != Mode::Anonymous) {
        if (!CreateNamedTemporary())
            return false;
        m_nFinalMode = NewFileMode(m_strFolder);
    }
    const auto abandon = [this] {
        const int nError = errno;
        Abort();
        errno = nError;
        return false;
    };
    if (pOld != nullptr) {
        // A file that cannot keep its owner, group or attributes is written
        // in place instead.
        if (::fchown(m_nFd, pOld->st_uid, pOld->st_gid) != 0 || !CopyAttributes(m_strTarget, m_nFd))
            return abandon();
        m_nFinalMode = pOld->st_mode & 07777;
    }
    // The ACL copied may have opened it to others: closed again until Commit.
    if (::fchmod(m_nFd, 0600) != 0)
        return abandon();
    return true;
}

bool COutputFile::CreateNamedTemporary()
{
    const CRemoveOnSignal::CDefer defer;
    for (int nTry = 0; nTry < 100; ++nTry) {
        m_strTemporary = TemporaryName(m_strFolder);
        // Others may not read it before it is whole: it gets its mode on Commit.
        m_nFd = ::open(m_strTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_nFd >= 0) {
            m_mode = Mode::Named;
            m_removal.Add(m_strTemporary, CRemoveOnSignal::Kind::File);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    const int nError = errno;
    m_strTemporary.clear();
    errno = nError;
    return false;
}

bool COutputFile::PutInPlace()
{
    m_nFd = ::open(m_strTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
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
    // In place, the old content stays until there is something new.
    if (m_bTruncatePending && !bytes.empty()) {
        if (::ftruncate(m_nFd, 0) != 0)
            return Fail(errno);
        m_bTruncatePending = false;
    }
    const CFileSizeSignalIgnored ignored;
    if (!WriteAll(m_nFd, bytes))
        return Fail(errno);
    return true;
}

bool COutputFile::Commit()
{
    if (m_mode == Mode::Closed)
        return Fail(EBADF);
    if (m_bTruncatePending && ::ftruncate(m_nFd, 0) != 0)
        return Fail(errno);
    m_bTruncatePending = false;
    // Others may read it now that it is whole.
    if ((m_mode == Mode::Anonymous || m_mode == Mode::Named) && ::fchmod(m_nFd, m_nFinalMode) != 0)
        return Fail(errno);
    if (m_mode != Mode::Direct && ::fsync(m_nFd) != 0)
        return Fail(errno);

    if (m_mode == Mode::Anonymous && m_bKeepExisting) {
        // link() never replaces a file.
        const std::string strFd = "/proc/self/fd/" + std::to_string(m_nFd);
        if (::linkat(AT_FDCWD, strFd.c_str(), AT_FDCWD, m_strTarget.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return Fail(errno);
    } else if (m_mode == Mode::Anonymous) {
        // A name for the file, then the name of the target: link() cannot
        // replace a file, rename() can.
        const CRemoveOnSignal::CDefer defer;
        const std::string strFd = "/proc/self/fd/" + std::to_string(m_nFd);
        std::string strName;
        int nLinked = -1;
        for (int nTry = 0; nTry < 100 && nLinked != 0; ++nTry) {
            strName = TemporaryName(m_strFolder);
            nLinked = ::linkat(AT_FDCWD, strFd.c_str(), AT_FDCWD, strName.c_str(), AT_SYMLINK_FOLLOW);
            if (nLinked != 0 && errno != EEXIST)
                break;
        }
        if (nLinked != 0)
            return Fail(errno);
        if (::rename(strName.c_str(), m_strTarget.c_str()) != 0) {
            const int nError = errno;
            ::unlink(strName.c_str());
            return Fail(nError);
        }
    }
    const int nFd = m_nFd;
    m_nFd = -1;
    if (::close(nFd) != 0)
        return Fail(errno);
    if (m_mode == Mode::Named) {
        const CRemoveOnSignal::CDefer defer;
        if (m_bKeepExisting ? !RenameWithoutReplacing(m_strTemporary, m_strTarget)
                            : ::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0)
            return Fail(errno);
        m_removal.ReleaseAll();
        m_strTemporary.clear();
    }
    if (m_mode == Mode::Anonymous || m_mode == Mode::Named)
        SyncFolder(m_strFolder);
    m_mode = Mode::Closed;
    return true;
}

void COutputFile::Abort()
{
    const int nError = errno;
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
    if (m_mode == Mode::Named) {
        const CRemoveOnSignal::CDefer defer;
        ::unlink(m_strTemporary.c_str());
        m_removal.ReleaseAll();
    }
    m_strTemporary.clear();
    m_bTruncatePending = false;
    m_mode = Mode::Closed;
    errno = nError;
}
