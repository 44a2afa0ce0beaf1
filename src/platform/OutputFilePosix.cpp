#include "platform/OutputFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/statfs.h>
#endif
#include <vector>

namespace
{
// The signals that end the program by default and that a user or the system
// sends to a program that writes: they must not leave a temporary file.
constexpr int kSignals[] = { SIGINT, SIGTERM, SIGHUP, SIGXFSZ };

// The named temporary file to remove when one of kSignals arrives. Only one
// is armed at a time; the path is the owner's string, kept unchanged while
// armed. A lock-free atomic is safe to read in a signal handler.
std::atomic<const char*> g_pArmedPath { nullptr };
static_assert(std::atomic<const char*>::is_always_lock_free);
struct sigaction g_oldActions[std::size(kSignals)];
bool g_bInstalled[std::size(kSignals)];

extern "C" void RemoveTemporaryAndReraise(int nSignal)
{
    if (const char* pszPath = g_pArmedPath.load())
        ::unlink(pszPath);
    // Then die of the signal as if nothing had caught it: it is blocked while
    // this runs, and arrives with the default action once this returns.
    ::signal(nSignal, SIG_DFL);
    ::raise(nSignal);
}

// Blocks kSignals for its lifetime: a temporary file that exists is always
// armed, and the rename that ends it is never cut short.
class CSignalBlock final
{
public:
    CSignalBlock()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int nSignal : kSignals)
            sigaddset(&set, nSignal);
        pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    ~CSignalBlock() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
    CSignalBlock(const CSignalBlock&) = delete;
    CSignalBlock& operator=(const CSignalBlock&) = delete;

private:
    sigset_t m_old;
};

// With kSignals blocked. False when another file is armed already.
bool Arm(const char* pszPath)
{
    if (g_pArmedPath.load() != nullptr)
        return false;
    g_pArmedPath.store(pszPath);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action
        { };
        action.sa_handler = &RemoveTemporaryAndReraise;
        sigfillset(&action.sa_mask);
        // A signal that was ignored (nohup, a background job) stays ignored.
        g_bInstalled[i] = ::sigaction(kSignals[i], nullptr, &g_oldActions[i]) == 0
            && g_oldActions[i].sa_handler != SIG_IGN && ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
    return true;
}

// With kSignals blocked.
void Disarm(const char* pszPath)
{
    if (g_pArmedPath.load() != pszPath)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (g_bInstalled[i])
            ::sigaction(kSignals[i], &g_oldActions[i], nullptr);
    g_pArmedPath.store(nullptr);
}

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
    if (CreateTemporary(target.bExists ? &target.st : nullptr))
        return true;
    const int nError = errno;
    if (target.bExists && PutInPlace())
        return true;
    return Fail(nError);
}

bool COutputFile::CreateTemporary(const struct stat* pOld)
{
    if (m_bAnonymousAllowed) {
        m_nFd = ::open(m_strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Commit links it in through /proc, which must be there.
        if (m_nFd >= 0 && ::access(("/proc/self/fd/" + std::to_string(m_nFd)).c_str(), F_OK) == 0)
            m_mode = Mode::Anonymous;
        else if (m_nFd >= 0)
            ::close(m_nFd);
    }
    if (m_mode != Mode::Anonymous && !CreateNamedTemporary())
        return false;
    if (pOld != nullptr) {
        // The owner first: changing it may clear the set-user-ID bits.
        if (::fchown(m_nFd, pOld->st_uid, pOld->st_gid) != 0)
            (void)!::fchown(m_nFd, static_cast<uid_t>(-1), pOld->st_gid);
        if (::fchmod(m_nFd, pOld->st_mode & 07777) != 0) {
            const int nError = errno;
            Abort();
            errno = nError;
            return false;
        }
    }
    return true;
}

bool COutputFile::CreateNamedTemporary()
{
    const CSignalBlock block;
    for (int nTry = 0; nTry < 100; ++nTry) {
        m_strTemporary = TemporaryName(m_strFolder);
        // Created with 0666 so that the umask gives a new file its usual mode.
        m_nFd = ::open(m_strTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_nFd >= 0) {
            m_mode = Mode::Named;
            Arm(m_strTemporary.c_str());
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
        const CSignalBlock block;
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
        const CSignalBlock block;
        if (m_bKeepExisting ? !RenameWithoutReplacing(m_strTemporary, m_strTarget)
                            : ::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0)
            return Fail(errno);
        Disarm(m_strTemporary.c_str());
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
        const CSignalBlock block;
        ::unlink(m_strTemporary.c_str());
        Disarm(m_strTemporary.c_str());
    }
    m_strTemporary.clear();
    m_bTruncatePending = false;
    m_mode = Mode::Closed;
    errno = nError;
}
