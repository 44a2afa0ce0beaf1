#include "platform/OutputFile.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const std::string kOld = "old content\n";
const std::string kNew = "new content, written in two pieces\n";

// Both ways of keeping a temporary file: each case runs with either.
const bool kNamedTemporary[] = { false, true };

// Writes kNew to strPath in two pieces and commits: empty, or the reason.
std::string WriteNew(const std::string& strPath, bool bNamed)
{
    COutputFile file;
    if (bNamed)
        file.UseNamedTemporary();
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
    while ((nRead = ::read(nFd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(nRead));
    return text;
}

std::string ReadPath(const fs::path& path)
{
    const int nFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return "(cannot open)";
    std::string text = ReadAll(nFd);
    ::close(nFd);
    return text;
}

void WriteOld(const fs::path& path, mode_t nMode)
{
    const int nFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(nFd, 0) << path;
    ASSERT_EQ(::write(nFd, kOld.data(), kOld.size()), static_cast<ssize_t>(kOld.size()));
    ::fchmod(nFd, nMode);
    ::close(nFd);
}

struct stat Lstat(const fs::path& path)
{
    struct stat st
    { };
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Temporary files that outlived their run, anywhere below folder.
std::vector<std::string> Leftovers(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".merovil-"))
            names.push_back(entry.path().string());
    return names;
}

// Runs body in a child process and returns what it returns. With
// bUnprivileged and when this process is root, the child runs as the user
// "nobody", since root may write anything.
std::string InChild(const std::function<std::string()>& body, bool bUnprivileged = false)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "(no pipe)";
    const pid_t nChild = ::fork();
    if (nChild == 0) {
        ::close(fds[0]);
        if (bUnprivileged && ::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(1);
        const std::string strResult = body();
        (void)!::write(fds[1], strResult.data(), strResult.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    const std::string strResult = ReadAll(fds[0]);
    ::close(fds[0]);
    int nStatus = 0;
    ::waitpid(nChild, &nStatus, 0);
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? strResult : "(child failed)";
}
} // namespace

// What the path names decides how it is written; the result is the same with
// an anonymous and with a named temporary file.
TEST(OutputFile, WhatThePathNamesDecidesHowItIsWritten)
{
    const struct
    {
        const char* pszCase;
        std::function<void(const fs::path& folder, const std::function<void(const std::string&)>& write)> run;
    } cases[] = {
        { "a missing file gets the mode of any new file",
            [](const fs::path& folder, const auto& write) {
                write((folder / "new.txt").string());
                EXPECT_EQ(ReadPath(folder / "new.txt"), kNew);
                const int nFd = ::open((folder / "reference").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
                ::close(nFd);
                EXPECT_EQ(Lstat(folder / "new.txt").st_mode, Lstat(folder / "reference").st_mode);
            } },
        { "a regular file keeps its mode and is replaced, not overwritten",
            [](const fs::path& folder, const auto& write) {
                WriteOld(folder / "old.txt", 0604);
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
                write("/dev/fd/" + std::to_string(fds[1]));
                ::close(fds[1]);
                EXPECT_EQ(ReadAll(fds[0]), kNew);
                ::close(fds[0]);
            } },
        { "/proc/self/fd/N of a regular file writes that very file, as a shell would",
            [](const fs::path& folder, const auto& write) {
                WriteOld(folder / "open.txt", 0600);
                const int nFd = ::open((folder / "open.txt").c_str(), O_RDWR | O_CLOEXEC);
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
            c.run(dir.Path(), [&](const std::string& strPath) { EXPECT_EQ(WriteNew(strPath, bNamed), ""); });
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
        // limit with its signal ignored, in a child that may lower it.
        const std::string strResult = InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit { 4096, 4096 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            COutputFile file;
            if (bNamed)
                file.UseNamedTemporary();
            if (!file.Open(strFile) || !file.Write(std::string(3000, 'x')))
                return "early: " + file.GetReason();
            return file.Write(std::string(3000, 'x')) ? std::string("second write passed") : file.GetReason();
        });
        EXPECT_EQ(strResult, "File too large");
        EXPECT_EQ(ReadPath(strFile), kOld);
        EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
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
            if (!file.Open(path.string(), COutputFile::Existing::Keep) || !file.Write(kNew) || !file.Commit())
                return file.GetReason();
            return std::string();
        };
        EXPECT_EQ(write(dir.Path() / "new.txt"), "");
        EXPECT_EQ(ReadPath(dir.Path() / "new.txt"), kNew);

        WriteOld(dir.Path() / "old.txt", 0644);
        fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling");
        fs::create_symlink(dir.Path() / "old.txt", dir.Path() / "link");
        for (const char* pszName : { "old.txt", "dangling", "link" })
            EXPECT_EQ(write(dir.Path() / pszName), "File exists") << pszName;
        EXPECT_EQ(ReadPath(dir.Path() / "old.txt"), kOld);
        EXPECT_FALSE(fs::exists(dir.Path() / "nowhere"));
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling"));

        COutputFile file;
        if (bNamed)
            file.UseNamedTemporary();
        ASSERT_TRUE(file.Open((dir.Path() / "raced.txt").string(), COutputFile::Existing::Keep));
        ASSERT_TRUE(file.Write(kNew));
        WriteOld(dir.Path() / "raced.txt", 0644);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.GetReason(), "File exists");
        EXPECT_EQ(ReadPath(dir.Path() / "raced.txt"), kOld);
        EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
    }
}

TEST(OutputFile, ASignalLeavesNoTemporaryAndTheOldFile)
{
    for (const bool bNamed : kNamedTemporary)
        for (const int nSignal : { SIGINT, SIGTERM, SIGHUP, SIGXFSZ }) {
            SCOPED_TRACE(std::string(bNamed ? "named" : "anonymous") + " temporary, signal " + std::to_string(nSignal));
            CTempDataDir dir;
            const std::string strFile = (dir.Path() / "report.txt").string();
            WriteOld(strFile, 0644);
            const pid_t nChild = ::fork();
            if (nChild == 0) {
                for (const int n : { SIGINT, SIGTERM, SIGHUP, SIGXFSZ })
                    ::signal(n, SIG_DFL);
                COutputFile file;
                if (bNamed)
                    file.UseNamedTemporary();
                if (!file.Open(strFile) || !file.Write("half of it"))
                    ::_exit(3);
                if (nSignal == SIGXFSZ) {
                    // The kernel sends it for a write beyond the size limit.
                    const rlimit limit { 4096, 4096 };
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    file.Write(std::string(8192, 'x'));
                } else {
                    ::raise(nSignal);
                }
                ::_exit(4);
            }
            int nStatus = 0;
            ASSERT_EQ(::waitpid(nChild, &nStatus, 0), nChild);
            EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == nSignal) << "status " << nStatus;
            EXPECT_EQ(ReadPath(strFile), kOld);
            EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
        }
}

TEST(OutputFile, ReadOnlyFolderOrFileAsAShellWouldMeetThem)
{
    CTempDataDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    fs::create_directory(dir.Path() / "ro");
    WriteOld(dir.Path() / "ro" / "writable.txt", 0666);
    fs::create_directory(dir.Path() / "rw");
    WriteOld(dir.Path() / "rw" / "readonly.txt", 0444);
    ::chmod((dir.Path() / "ro").c_str(), 0555);
    ::chmod((dir.Path() / "rw").c_str(), 0777);
    const ino_t nInode = Lstat(dir.Path() / "ro" / "writable.txt").st_ino;

    for (const bool bNamed : kNamedTemporary) {
        SCOPED_TRACE(bNamed ? "named temporary" : "anonymous temporary");
        const std::string strResult = InChild(
            [&] {
                return "writable file: [" + WriteNew((dir.Path() / "ro" / "writable.txt").string(), bNamed)
                    + "] missing file: [" + WriteNew((dir.Path() / "ro" / "new.txt").string(), bNamed)
                    + "] read-only file: [" + WriteNew((dir.Path() / "rw" / "readonly.txt").string(), bNamed) + "]";
            },
            true);
        EXPECT_EQ(strResult, "writable file: [] missing file: [Permission denied] read-only file: [Permission denied]");
        // Written in place: the same file, now holding the new content.
        EXPECT_EQ(Lstat(dir.Path() / "ro" / "writable.txt").st_ino, nInode);
        EXPECT_EQ(ReadPath(dir.Path() / "ro" / "writable.txt"), kNew);
        EXPECT_EQ(ReadPath(dir.Path() / "rw" / "readonly.txt"), kOld);
        EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>());
        WriteOld(dir.Path() / "ro" / "writable.txt", 0666);
    }
    ::chmod((dir.Path() / "ro").c_str(), 0755);
}
