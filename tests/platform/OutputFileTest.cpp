/*
 * Tests COutputFile, which builds its output in a temporary file and only puts it in place on
 * Commit. The tests cover what the path names (missing or regular file, links, FIFO, /dev/fd),
 * failures, Abort, signals, keep-existing mode, permissions while writing, files that must be
 * written in place, and extended attributes and ACLs. Every case runs once with the anonymous
 * temporary and once after UseNamedTemporary. The calls go Open, Write one or more times, then
 * Commit, with GetReason giving the error text, and Abort or the destructor give the output up.
 * Leftovers then checks that no ".merovil-" file remains, and InChild runs a write in a child
 * process, as "nobody" where root would skip permission checks.
 */
#include "platform/OutputFile.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <initializer_list>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace fs = std::filesystem;

namespace
{
// What a file holds before a write. Finding kOld after a failure shows the old file was left
// untouched.
const std::string kOld = "old content\n";
// WriteNew splits it after four bytes, so the file must gather both pieces before Commit for a
// check against kNew to pass.
const std::string kNew = "new content, written in two pieces\n";

// Both ways of keeping a temporary file: each case runs with either.
const bool kNamedTemporary[] = { false, true };

// Writes kNew to strPath in two pieces and commits: empty, or the reason.
std::string WriteNew(const std::string& strPath, bool bNamed)
{
    // UseNamedTemporary is called before Open, the order every test here keeps.
    COutputFile file;
    if (bNamed)
        file.UseNamedTemporary();
    // Stops at the first step that fails. GetReason then holds the error text, such as "Is a
    // directory".
    if (!file.Open(strPath) || !file.Write(kNew.substr(0, 4)) || !file.Write(kNew.substr(4)) || !file.Commit())
        return file.GetReason();
    return "";
}

// The whole content of an open file, from its start.
std::string ReadFd(int nFd)
{
    std::string text;
    char buffer[256];
    ssize_t nRead = 0;
    // pread at offset text.size() reads from the start without using or moving the descriptor's
    // own offset. A descriptor that was just written through is still read whole.
    while ((nRead = ::pread(nFd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
        text.append(buffer, static_cast<std::size_t>(nRead));
    return text;
}

// The whole content from its current position: a file, a FIFO or a pipe.
std::string ReadAll(int nFd)
{
    std::string text;
    char buffer[256];
    ssize_t nRead = 0;
    // read returns 0 at end of file, or on a pipe or FIFO once every write end is closed, so
    // callers close theirs first.
    while ((nRead = ::read(nFd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(nRead));
    return text;
}

std::string ReadPath(const fs::path& path)
{
    // O_CLOEXEC keeps the descriptor out of any program a child might exec.
    const int nFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return "(cannot open)";
    std::string text = ReadAll(nFd);
    ::close(nFd);
    return text;
}

void WriteOld(const fs::path& path, mode_t nMode)
{
    // Created 0600 and then set with fchmod. The umask only applies to open's mode, so the file
    // ends with nMode exactly.
    const int nFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(nFd, 0) << path;
    ASSERT_EQ(::write(nFd, kOld.data(), kOld.size()), static_cast<ssize_t>(kOld.size()));
    ::fchmod(nFd, nMode);
    ::close(nFd);
}

std::string Octal(unsigned nMode)
{
    char szText[16];
    // The mode in octal with a leading 0, such as 0644, the way the expected modes are written.
    std::snprintf(szText, sizeof szText, "0%o", nMode);
    return szText;
}

struct stat Lstat(const fs::path& path)
{
    struct stat st
    { };
    // lstat, not stat, so a symbolic link is described itself and not its target.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Temporary files that outlived their run, anywhere below folder.
std::vector<std::string> Leftovers(const fs::path& folder)
{
    std::vector<std::string> names;
    // Recursive, so leftovers inside subfolders such as "real" or "shared" are found too.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".merovil-"))
            names.push_back(entry.path().string());
    return names;
}

// The permission bits of the regular files this process has open in folder
// (the temporary file while it is written, named or not), as octal text.
std::string OpenFileModes(const fs::path& folder)
{
    std::string strModes;
    // Each entry in /proc/self/fd is a link to what the descriptor has open. read_symlink gives
    // that path, and stat through the entry follows it to the open file itself.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string strTarget = fs::read_symlink(entry.path(), error).string();
        struct stat st
        { };
        // S_ISREG leaves out directories, such as the one this iterator itself holds open, and any
        // failed readlink skips the entry.
        if (!error && strTarget.starts_with(folder.string() + "/") && ::stat(entry.path().c_str(), &st) == 0
            && S_ISREG(st.st_mode))
            strModes += Octal(st.st_mode & 07777) + " ";
    }
    return strModes;
}

// An extended attribute's value; "(none)" when the file has none of the name.
std::string Attribute(const fs::path& path, const char* pszName)
{
#ifdef __linux__
    char buffer[256];
    // getxattr returns the value's length, or -1 when the attribute is absent or longer than the
    // 256-byte buffer.
    const ssize_t nLength = ::getxattr(path.c_str(), pszName, buffer, sizeof buffer);
    return nLength < 0 ? "(none)" : std::string(buffer, static_cast<std::size_t>(nLength));
#else
    (void)path; // no extended attributes
    (void)pszName;
    return "(none)";
#endif
}

bool SetAttribute(const fs::path& path, const char* pszName, const std::string& value)
{
#ifdef __linux__
    // Flags 0 create the attribute or replace its value.
    return ::setxattr(path.c_str(), pszName, value.data(), value.size(), 0) == 0;
#else
    (void)path; // no extended attributes
    (void)pszName;
    (void)value;
    return false;
#endif
}

// A POSIX ACL in the kernel's form for system.posix_acl_access and
// system.posix_acl_default: a version, then (tag, permissions, id) entries in
// tag order, the id only for named users and groups.
std::string Acl(std::initializer_list<std::array<std::uint32_t, 3>> entries)
{
    std::string bytes;
    // Appends the low nBytes bytes of nValue, least significant first.
    const auto put = [&](std::uint32_t nValue, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            bytes += static_cast<char>((nValue >> (8 * i)) & 0xff);
    };
    // The version comes first, in four bytes. Each entry then takes 2 + 2 + 4 = 8 bytes, so the
    // five-entry ACLs below come to 44 bytes.
    put(2, 4);
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return bytes;
}
// Tags in ascending order, the order entries must follow. An ACL with a named-user entry, as both
// used below have, also needs a mask entry.
constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
// The id field of entries that name no user or group.
constexpr std::uint32_t kNoId = 0xffffffff;

// Runs body in a child process and returns what it returns. With
// bUnprivileged and when this process is root, the child runs as the user
// "nobody", since root may write anything.
std::string InChild(const std::function<std::string()>& body, bool bUnprivileged = false)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "(no pipe)";
    // The child reports only through the pipe and ends with _exit, so it runs no exit handlers and
    // flushes no buffers copied from the test process.
    const pid_t nChild = ::fork();
    if (nChild == 0) {
        ::close(fds[0]);
        // Supplementary groups, then gid, then uid. Once the uid is no longer root, the others
        // could no longer be changed, and a failure exits with 1.
        if (bUnprivileged && ::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(1);
        // A failing EXPECT inside body is recorded only in the child and is lost. Only the
        // returned string reaches the parent.
        const std::string strResult = body();
        (void)!::write(fds[1], strResult.data(), strResult.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent closes its write end first, so this read ends once the child's end closes at
    // exit.
    const std::string strResult = ReadAll(fds[0]);
    ::close(fds[0]);
    int nStatus = 0;
    ::waitpid(nChild, &nStatus, 0);
    // A nonzero exit or a death by signal gives "(child failed)" and no partial result.
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? strResult : "(child failed)";
}
} // namespace

// What the path names decides how it is written; the result is the same with
// an anonymous and with a named temporary file.
TEST(OutputFile, WhatThePathNamesDecidesHowItIsWritten)
{
    // Each case sets up its own files in a fresh folder and calls write, which runs WriteNew on a
    // path and expects no error.
    const struct
    {
        const char* pszCase;
        std::function<void(const fs::path& folder, const std::function<void(const std::string&)>& write)> run;
    } cases[] = {
        { "a missing file gets the mode of any new file",
            [](const fs::path& folder, const auto& write) {
                // The reference is created with 0666 under the same umask, so the mode check holds
                // for any umask the tests run under.
                write((folder / "new.txt").string());
                EXPECT_EQ(ReadPath(folder / "new.txt"), kNew);
                const int nFd = ::open((folder / "reference").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
                ::close(nFd);
                EXPECT_EQ(Lstat(folder / "new.txt").st_mode, Lstat(folder / "reference").st_mode);
            } },
        { "a regular file keeps its mode and is replaced, not overwritten",
            [](const fs::path& folder, const auto& write) {
                // 0604 is not what a new file usually gets, so the mode check below shows the old
                // mode was carried over.
                WriteOld(folder / "old.txt", 0604);
                // Opened before the write, so the old file's content is still reachable through
                // this descriptor afterwards.
                const int nOld = ::open((folder / "old.txt").c_str(), O_RDONLY | O_CLOEXEC);
                write((folder / "old.txt").string());
                EXPECT_EQ(ReadPath(folder / "old.txt"), kNew);
                EXPECT_EQ(Lstat(folder / "old.txt").st_mode, S_IFREG | 0604u);
                EXPECT_EQ(ReadFd(nOld), kOld); // whoever had it open still reads the old file
                ::close(nOld);
            } },
        { "a symbolic link leads to the file it names, and stays",
            [](const fs::path& folder, const auto& write) {
                fs::create_directory(folder / "real");
                WriteOld(folder / "real" / "data.txt", 0600);
                // A relative target, resolved from the link's folder. The write must land in
                // real/data.txt and leave the link as it was.
                fs::create_symlink("real/data.txt", folder / "link.txt");
                write((folder / "link.txt").string());
                EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
                EXPECT_EQ(fs::read_symlink(folder / "link.txt"), "real/data.txt");
                EXPECT_EQ(ReadPath(folder / "real" / "data.txt"), kNew);
                EXPECT_EQ(Lstat(folder / "real" / "data.txt").st_mode, S_IFREG | 0600u);
            } },
        { "a chain of links ending nowhere creates the file at its end",
            [](const fs::path& folder, const auto& write) {
                fs::create_directory(folder / "sub");
                // "first" is an absolute link to "second", which points relatively at
                // sub/target.txt. sub exists but target.txt does not.
                fs::create_symlink(folder / "second", folder / "first");
                fs::create_symlink("sub/target.txt", folder / "second");
                write((folder / "first").string());
                EXPECT_TRUE(fs::is_symlink(folder / "first"));
                EXPECT_TRUE(fs::is_symlink(folder / "second"));
                EXPECT_EQ(ReadPath(folder / "sub" / "target.txt"), kNew);
            } },
        { "a FIFO is written, not replaced",
            [](const fs::path& folder, const auto& write) {
                ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
                std::string strRead;
                // Opening a FIFO for reading blocks until a writer opens it, so the reader runs in
                // a thread alongside the write.
                std::thread reader([&] { strRead = ReadPath(folder / "fifo"); });
                write((folder / "fifo").string());
                reader.join();
                EXPECT_EQ(strRead, kNew);
                EXPECT_TRUE(S_ISFIFO(Lstat(folder / "fifo").st_mode));
            } },
        { "/dev/fd/N of a pipe, as /dev/stdout would be, is written",
            [](const fs::path&, const auto& write) {
                int fds[2];
                ASSERT_EQ(::pipe(fds), 0);
                // The pipe's write end, given by its /dev/fd name. Closing it afterwards lets
                // ReadAll reach the end.
                write("/dev/fd/" + std::to_string(fds[1]));
                ::close(fds[1]);
                EXPECT_EQ(ReadAll(fds[0]), kNew);
                ::close(fds[0]);
            } },
        { "/proc/self/fd/N of a regular file writes that very file, as a shell would",
            [](const fs::path& folder, const auto& write) {
                WriteOld(folder / "open.txt", 0600);
                const int nFd = ::open((folder / "open.txt").c_str(), O_RDWR | O_CLOEXEC);
                // The path resolves to the file behind nFd. The same inode afterwards shows it was
                // written in place, not replaced.
                write("/proc/self/fd/" + std::to_string(nFd));
                EXPECT_EQ(ReadFd(nFd), kNew);
                struct stat st
                { };
                ::fstat(nFd, &st);
                EXPECT_EQ(st.st_ino, Lstat(folder / "open.txt").st_ino);
                ::close(nFd);
            } },
        { "owner and group are kept where the process may set them",
            [](const fs::path& folder, const auto& write) {
                WriteOld(folder / "theirs.txt", 0640);
                // Without root the case only runs WriteOld, since chown to another user needs
                // root.
                if (::geteuid() != 0)
                    return; // only root may give a file to someone else
                ASSERT_EQ(::chown((folder / "theirs.txt").c_str(), 65534, 65534), 0);
                write((folder / "theirs.txt").string());
                const struct stat st = Lstat(folder / "theirs.txt");
                EXPECT_EQ(st.st_uid, 65534u);
                EXPECT_EQ(st.st_gid, 65534u);
                EXPECT_EQ(st.st_mode, S_IFREG | 0640u);
                EXPECT_EQ(ReadPath(folder / "theirs.txt"), kNew);
            } },
    };
    for (const bool bNamed : kNamedTemporary)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.pszCase) + (bNamed ? ", named temporary" : ", anonymous temporary"));
            CTempDataDir dir;
            // A fresh folder for every case and temporary kind.
            c.run(dir.Path(), [&](const std::string& strPath) { EXPECT_EQ(WriteNew(strPath, bNamed), ""); });
            // Checked after every case, including those that write through a descriptor.
            EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
        }
}

TEST(OutputFile, FailureOrAbortKeepsTheOldFileAndLeavesNoTemporary)
{
    for (const bool bNamed : kNamedTemporary) {
        SCOPED_TRACE(bNamed ? "named temporary" : "anonymous temporary");
        CTempDataDir dir;
        const std::string strFile = (dir.Path() / "report.txt").string();
        WriteOld(strFile, 0644);
        {
            COutputFile file;
            if (bNamed)
                file.UseNamedTemporary();
            ASSERT_TRUE(file.Open(strFile));
            ASSERT_TRUE(file.Write("half of it"));
            // Abort discards the temporary. Commit afterwards fails, and report.txt keeps its old
            // content.
            file.Abort();
            EXPECT_FALSE(file.Commit()); // nothing left to commit
        }
        {
            COutputFile file; // given up by its destructor
            if (bNamed)
                file.UseNamedTemporary();
            ASSERT_TRUE(file.Open(strFile));
            ASSERT_TRUE(file.Write("half of it"));
        }
        // Neither the aborted output nor the abandoned one changed report.txt.
        EXPECT_EQ(ReadPath(strFile), kOld);

        const struct
        {
            std::string strPath;
            const char* pszReason;
        } failures[] = {
            { (dir.Path() / "missing" / "out.txt").string(), "No such file or directory" },
            { dir.Path().string(), "Is a directory" },
            { (dir.Path() / "new-folder/").string(), "Is a directory" },
            { strFile + "/", "Is a directory" },
            { "", "No such file or directory" },
        };
        for (const auto& failure : failures)
            EXPECT_EQ(WriteNew(failure.strPath, bNamed), failure.pszReason) << failure.strPath;

        // A write that fails half-way, as on a full disk: here the file size
        // limit, in a child that may lower it. Its signal, which would end
        // the program without a word, is held off whatever its action.
        for (const auto action : { SIG_DFL, SIG_IGN }) {
            // With the 4096-byte limit, the first 3000 bytes fit and the second write goes past
            // it. "early: ..." or "second write passed" shows which step broke the expectation
            // instead.
            const std::string strResult = InChild([&] {
                ::signal(SIGXFSZ, action);
                // RLIMIT_FSIZE caps every file this child writes. Going past it raises SIGXFSZ,
                // and the write fails with EFBIG once the signal does not end the process.
                const rlimit limit { 4096, 4096 };
                ::setrlimit(RLIMIT_FSIZE, &limit);
                COutputFile file;
                if (bNamed)
                    file.UseNamedTemporary();
                if (!file.Open(strFile) || !file.Write(std::string(3000, 'x')))
                    return "early: " + file.GetReason();
                return file.Write(std::string(3000, 'x')) ? std::string("second write passed") : file.GetReason();
            });
            // Under both actions the overflow must come back as "File too large" and not end the
            // child.
            EXPECT_EQ(strResult, "File too large") << (action == SIG_DFL ? "SIGXFSZ's default action" : "ignored");
            // The failed write left the old content and no temporary behind.
            EXPECT_EQ(ReadPath(strFile), kOld);
            EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
        }
    }
}

// Opened to keep what exists, nothing there is ever replaced: not a file, not
// a link, and not a file that appears between Open and Commit.
TEST(OutputFile, KeepingWhatExistsNeverReplacesIt)
{
    for (const bool bNamed : kNamedTemporary) {
        SCOPED_TRACE(bNamed ? "named temporary" : "anonymous temporary");
        CTempDataDir dir;
        const auto write = [&](const fs::path& path) {
            COutputFile file;
            if (bNamed)
                file.UseNamedTemporary();
            // With Existing::Keep, a name that is taken makes Open or Commit fail with "File
            // exists".
            if (!file.Open(path.string(), COutputFile::Existing::Keep) || !file.Write(kNew) || !file.Commit())
                return file.GetReason();
            return std::string();
        };
        EXPECT_EQ(write(dir.Path() / "new.txt"), "");
        EXPECT_EQ(ReadPath(dir.Path() / "new.txt"), kNew);

        WriteOld(dir.Path() / "old.txt", 0644);
        fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling");
        fs::create_symlink(dir.Path() / "old.txt", dir.Path() / "link");
        // A dangling link counts as existing, and nothing is created at "nowhere", where following
        // the link would have led.
        for (const char* pszName : { "old.txt", "dangling", "link" })
            EXPECT_EQ(write(dir.Path() / pszName), "File exists") << pszName;
        EXPECT_EQ(ReadPath(dir.Path() / "old.txt"), kOld);
        EXPECT_FALSE(fs::exists(dir.Path() / "nowhere"));
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling"));

        COutputFile file;
        if (bNamed)
            file.UseNamedTemporary();
        // raced.txt is missing at Open and is created before Commit, so Commit must find the name
        // taken and keep what appeared.
        ASSERT_TRUE(file.Open((dir.Path() / "raced.txt").string(), COutputFile::Existing::Keep));
        ASSERT_TRUE(file.Write(kNew));
        WriteOld(dir.Path() / "raced.txt", 0644);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.GetReason(), "File exists");
        EXPECT_EQ(ReadPath(dir.Path() / "raced.txt"), kOld);
        EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
    }
}

// Every signal whose default action ends the process, sent or raised by the
// kernel.
TEST(OutputFile, ASignalLeavesNoTemporaryAndTheOldFile)
{
    // Builds a sender that raises the given signal in the child itself.
    const auto raise = [](int nSignal) { return [nSignal] { ::raise(nSignal); }; };
    const struct
    {
        const char* pszCase;
        int nSignal;
        std::function<void()> send;
    } cases[] = {
        { "SIGINT", SIGINT, raise(SIGINT) },
        { "SIGTERM", SIGTERM, raise(SIGTERM) },
        { "SIGHUP", SIGHUP, raise(SIGHUP) },
        { "SIGQUIT", SIGQUIT, raise(SIGQUIT) },
        { "SIGUSR1", SIGUSR1, raise(SIGUSR1) },
        { "SIGUSR2", SIGUSR2, raise(SIGUSR2) },
        { "SIGABRT", SIGABRT, raise(SIGABRT) },
        { "SIGXCPU", SIGXCPU, raise(SIGXCPU) },
        { "SIGXFSZ sent by kill", SIGXFSZ, raise(SIGXFSZ) },
        { "a real-time signal", SIGRTMIN + 3, raise(SIGRTMIN + 3) },
        { "SIGALRM from a timer", SIGALRM,
            [] {
                // A one-shot timer firing after 1000 microseconds, since the interval is zero.
                // pause then waits for its SIGALRM.
                const itimerval timer { {}, { 0, 1000 } };
                ::setitimer(ITIMER_REAL, &timer, nullptr);
                ::pause();
            } },
        { "SIGPIPE from a pipe without a reader", SIGPIPE,
            [] {
                int fds[2];
                // Writing to a pipe whose read end is closed raises SIGPIPE.
                if (::pipe(fds) == 0) {
                    ::close(fds[0]);
                    (void)!::write(fds[1], "x", 1);
                }
            } },
        { "SIGSEGV from a page without access", SIGSEGV,
            [] {
                // A PROT_NONE page faults on any read, and volatile keeps the read from being
                // dropped.
                void* pPage = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (pPage != MAP_FAILED)
                    (void)*static_cast<volatile char*>(pPage);
            } },
    };
    for (const bool bNamed : kNamedTemporary)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(bNamed ? "named" : "anonymous") + " temporary, " + c.pszCase);
            CTempDataDir dir;
            const std::string strFile = (dir.Path() / "report.txt").string();
            WriteOld(strFile, 0644);
            const pid_t nChild = ::fork();
            if (nChild == 0) {
                ::signal(c.nSignal, SIG_DFL);
                // No core files from the signals whose default action writes one.
                const rlimit noCore { 0, 0 };
                ::setrlimit(RLIMIT_CORE, &noCore);
                COutputFile file;
                if (bNamed)
                    file.UseNamedTemporary();
                // Exit code 3 means the output failed before the signal, and 4 that the signal did
                // not end the child. Either fails the status check below.
                if (!file.Open(strFile) || !file.Write("half of it"))
                    ::_exit(3);
                c.send();
                ::_exit(4);
            }
            int nStatus = 0;
            ASSERT_EQ(::waitpid(nChild, &nStatus, 0), nChild);
            // A sanitizer reports the fault and exits instead.
            const bool bSanitizerReport = c.nSignal == SIGSEGV && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 1;
            EXPECT_TRUE((WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == c.nSignal) || bSanitizerReport)
                << "status " << nStatus;
            // Killed in the middle of writing, the child left report.txt as it was and no
            // temporary behind.
            EXPECT_EQ(ReadPath(strFile), kOld);
            EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
        }
}

// Until Commit only the owner may read the temporary file; then it takes the
// old file's mode, or a new file's.
TEST(OutputFile, OthersMayReadTheFileOnlyOnceItIsWhole)
{
    const struct
    {
        const char* pszCase;
        mode_t nOld; // 0: no file
        mode_t nUmask;
        bool bDefaultAcl; // the folder's, which new files take instead of the umask
        mode_t nFinal;
    } cases[] = {
        { "a new file, umask 022", 0, 022, false, 0644 },
        { "a new file, umask 027", 0, 027, false, 0640 },
        { "a new file in a folder with a default ACL", 0, 077, true, 0664 },
        { "a file readable by all", 0644, 077, false, 0644 },
        { "a file its group may write", 0664, 022, false, 0664 },
        { "a file open to all", 0666, 022, false, 0666 },
    };
    // New files take their bits from this ACL instead of the umask. Created 0666, the owner gets
    // 7&6=6, the group class gets the mask's 7&6=6, and others get 5&6=4, so 0664.
    const std::string strDefaultAcl = Acl({ { kUserObj, 7, kNoId }, { kUser, 7, 65533 }, { kGroupObj, 5, kNoId },
        { kMask, 7, kNoId }, { kOther, 5, kNoId } });
    for (const bool bNamed : kNamedTemporary)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(bNamed ? "named" : "anonymous") + " temporary, " + c.pszCase);
            CTempDataDir dir;
            // setxattr fails where the file system keeps no ACLs, and that case is skipped.
            if (c.bDefaultAcl && !SetAttribute(dir.Path(), "system.posix_acl_default", strDefaultAcl))
                continue; // the file system keeps no ACLs
            const fs::path path = dir.Path() / "report.txt";
            if (c.nOld != 0)
                WriteOld(path, c.nOld);
            const std::string strResult = InChild([&] {
                ::umask(c.nUmask);
                COutputFile file;
                if (bNamed)
                    file.UseNamedTemporary();
                if (!file.Open(path.string()) || !file.Write(kNew))
                    return file.GetReason();
                // Taken between Write and Commit. The temporary is then the only regular file open
                // in the folder.
                const std::string strWhile = OpenFileModes(dir.Path());
                if (!file.Commit())
                    return file.GetReason();
                return "while written: " + strWhile + "then " + Octal(Lstat(path).st_mode & 07777);
            });
            // 0600 while written in every case, then the old file's mode, or for a new file what
            // the umask or the default ACL gives.
            EXPECT_EQ(strResult, "while written: 0600 then " + Octal(c.nFinal));
            EXPECT_EQ(ReadPath(path), kNew);
        }
}

// A rename would lose what these files have, or fail after the whole output
// is written: they are written in place, as a shell's ">" writes them, by a
// user who may write them.
TEST(OutputFile, WhatARenameWouldLoseIsWrittenInPlace)
{
    // The cases that hand a file to another user run only as root.
    const bool bRoot = ::geteuid() == 0;
    const struct
    {
        const char* pszCase;
        bool bNeedsRoot; // to give a file to another user
        std::function<fs::path(const fs::path& folder)> setUp; // the file to write
        std::function<void(const fs::path& file)> check;
    } cases[] = {
        { "a file with a second hard link", false,
            [](const fs::path& folder) {
                WriteOld(folder / "report.txt", 0666);
                // A rename would give report.txt a new inode and leave "second name.txt" holding
                // the old content.
                fs::create_hard_link(folder / "report.txt", folder / "second name.txt");
                return folder / "report.txt";
            },
            [](const fs::path& file) {
                EXPECT_EQ(ReadPath(file.parent_path() / "second name.txt"), kNew);
                EXPECT_EQ(Lstat(file).st_nlink, 2u);
            } },
        { "another user's file in a sticky folder", true,
            [](const fs::path& folder) {
                fs::create_directory(folder / "tmp");
                ::chmod((folder / "tmp").c_str(), 01777);
                WriteOld(folder / "tmp" / "report.txt", 0666);
                // Owned by 65533, so "nobody" may write the file (0666) but not rename over it in
                // the sticky folder.
                EXPECT_EQ(::chown((folder / "tmp" / "report.txt").c_str(), 65533, 65533), 0);
                return folder / "tmp" / "report.txt";
            },
            [](const fs::path& file) { EXPECT_EQ(Lstat(file).st_uid, 65533u); } },
        { "another user's file, which the writer may not give away", true,
            [](const fs::path& folder) {
                WriteOld(folder / "report.txt", 0666);
                // Owner 65533 with group 65534. "nobody" may write it, but a new file it made
                // could not be given to 65533.
                EXPECT_EQ(::chown((folder / "report.txt").c_str(), 65533, 65534), 0);
                return folder / "report.txt";
            },
            [](const fs::path& file) { EXPECT_EQ(Lstat(file).st_uid, 65533u); } },
        { "the writer's file in a group the writer is not in", true,
            [](const fs::path& folder) {
                WriteOld(folder / "report.txt", 0664);
                // Group 65533, which "nobody" is not in, so a new file it made could not take that
                // group.
                EXPECT_EQ(::chown((folder / "report.txt").c_str(), 65534, 65533), 0);
                return folder / "report.txt";
            },
            [](const fs::path& file) { EXPECT_EQ(Lstat(file).st_gid, 65533u); } },
    };
    for (const bool bNamed : kNamedTemporary)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(bNamed ? "named" : "anonymous") + " temporary, " + c.pszCase);
            if (c.bNeedsRoot && !bRoot)
                continue; // only root may give a file to another user
            CTempDataDir dir;
            ::chmod(dir.Path().c_str(), 0777);
            const fs::path file = c.setUp(dir.Path());
            const ino_t nInode = Lstat(file).st_ino;
            // Root may rename over anything and give files away: the writer is "nobody".
            EXPECT_EQ(InChild([&] { return WriteNew(file.string(), bNamed); }, true), "");
            EXPECT_EQ(ReadPath(file), kNew);
            // Same inode, so the file was written in place, not renamed over.
            EXPECT_EQ(Lstat(file).st_ino, nInode);
            c.check(file);
            EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
        }
}

// Extended attributes and the ACL go to the new file (or it is written in
// place); an ACL that the new file would take from its folder does not.
TEST(OutputFile, ExtendedAttributesAndTheAclAreKept)
{
    // User 65533 may read (4), which the mask 4 allows, and others get nothing.
    const std::string strAcl = Acl({ { kUserObj, 6, kNoId }, { kUser, 4, 65533 }, { kGroupObj, 4, kNoId },
        { kMask, 4, kNoId }, { kOther, 0, kNoId } });
    const std::string strDefaultAcl = Acl({ { kUserObj, 7, kNoId }, { kUser, 7, 65533 }, { kGroupObj, 5, kNoId },
        { kMask, 7, kNoId }, { kOther, 5, kNoId } });
    const auto set = &SetAttribute;
    {
        // A probe file in a folder of its own checks that both a user attribute and an access ACL
        // can be set, and otherwise the test is skipped.
        CTempDataDir probe;
        WriteOld(probe.Path() / "probe", 0644);
        if (!set(probe.Path() / "probe", "user.merovil", "x")
            || !set(probe.Path() / "probe", "system.posix_acl_access", strAcl))
            GTEST_SKIP() << "the temporary folder's file system keeps no user attributes or ACLs";
    }
    for (const bool bNamed : kNamedTemporary) {
        SCOPED_TRACE(bNamed ? "named temporary" : "anonymous temporary");
        CTempDataDir dir;
        const fs::path file = dir.Path() / "report.txt";
        WriteOld(file, 0644);
        ASSERT_TRUE(set(file, "user.merovil.source", "notes from Monday"));
        ASSERT_TRUE(set(file, "system.posix_acl_access", strAcl));
        // Read back in the kernel's own form, which is what the new file is compared with after
        // Commit.
        const std::string strKernelAcl = Attribute(file, "system.posix_acl_access");
        // Setting the ACL changed the mode. The group bits now come from the mask and others from
        // the ACL, so 0644 became 0640.
        const mode_t nMode = Lstat(file).st_mode;

        // The ACL lets user 65533 read the old file, not the half-written one.
        COutputFile output;
        if (bNamed)
            output.UseNamedTemporary();
        ASSERT_TRUE(output.Open(file.string()));
        ASSERT_TRUE(output.Write(kNew));
        EXPECT_EQ(OpenFileModes(dir.Path()), "0600 ");
        ASSERT_TRUE(output.Commit()) << output.GetReason();
        EXPECT_EQ(ReadPath(file), kNew);
        // After Commit the attribute, the ACL and the mode all match the old file's.
        EXPECT_EQ(Attribute(file, "user.merovil.source"), "notes from Monday");
        EXPECT_EQ(Attribute(file, "system.posix_acl_access"), strKernelAcl);
        EXPECT_EQ(Lstat(file).st_mode, nMode);

        // A file made before its folder had a default ACL has none of its own.
        fs::create_directory(dir.Path() / "shared");
        WriteOld(dir.Path() / "shared" / "old.txt", 0640);
        // The default ACL is set only after old.txt exists, so old.txt has no ACL of its own,
        // while a file created in the folder now would take one.
        ASSERT_TRUE(set(dir.Path() / "shared", "system.posix_acl_default", strDefaultAcl));
        EXPECT_EQ(WriteNew((dir.Path() / "shared" / "old.txt").string(), bNamed), "");
        // No access ACL, just as the old file had none, and 0640 kept instead of what the default
        // ACL would give.
        EXPECT_EQ(Attribute(dir.Path() / "shared" / "old.txt", "system.posix_acl_access"), "(none)");
        EXPECT_EQ(Lstat(dir.Path() / "shared" / "old.txt").st_mode, S_IFREG | 0640u);
        EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
    }
}

TEST(OutputFile, ReadOnlyFolderOrFileAsAShellWouldMeetThem)
{
    CTempDataDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    // ro will be made 0555 once its file is written, so "nobody" may write the 0666 writable.txt
    // but create nothing beside it. rw will be 0777, holding a 0444 file.
    fs::create_directory(dir.Path() / "ro");
    WriteOld(dir.Path() / "ro" / "writable.txt", 0666);
    fs::create_directory(dir.Path() / "rw");
    WriteOld(dir.Path() / "rw" / "readonly.txt", 0444);
    ::chmod((dir.Path() / "ro").c_str(), 0555);
    ::chmod((dir.Path() / "rw").c_str(), 0777);
    const ino_t nInode = Lstat(dir.Path() / "ro" / "writable.txt").st_ino;

    for (const bool bNamed : kNamedTemporary) {
        SCOPED_TRACE(bNamed ? "named temporary" : "anonymous temporary");
        // Run as "nobody", since root ignores these permission bits.
        const std::string strResult = InChild(
            [&] {
                return "writable file: [" + WriteNew((dir.Path() / "ro" / "writable.txt").string(), bNamed)
                    + "] missing file: [" + WriteNew((dir.Path() / "ro" / "new.txt").string(), bNamed)
                    + "] read-only file: [" + WriteNew((dir.Path() / "rw" / "readonly.txt").string(), bNamed) + "]";
            },
            true);
        // Only the writable file succeeds. A new name in ro cannot be created, and a 0444 file
        // cannot be opened for writing.
        EXPECT_EQ(strResult, "writable file: [] missing file: [Permission denied] read-only file: [Permission denied]");
        // Written in place: the same file, now holding the new content.
        EXPECT_EQ(Lstat(dir.Path() / "ro" / "writable.txt").st_ino, nInode);
        EXPECT_EQ(ReadPath(dir.Path() / "ro" / "writable.txt"), kNew);
        EXPECT_EQ(ReadPath(dir.Path() / "rw" / "readonly.txt"), kOld);
        EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
        // Restores the old content so the next pass starts from the same file.
        WriteOld(dir.Path() / "ro" / "writable.txt", 0666);
    }
    ::chmod((dir.Path() / "ro").c_str(), 0755);
}
