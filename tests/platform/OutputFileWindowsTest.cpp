#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace
{
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int CountEntries(const fs::path& folder)
{
    int nEntries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++nEntries;
    return nEntries;
}
DWORD CountLinks(const fs::path& path)
{
    const HANDLE hFile = ::CreateFileW(path.wstring().c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info {};
    const bool bKnown = hFile != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(hFile, &info);
    if (hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(hFile);
    return bKnown ? info.nNumberOfLinks : 0;
}

// Wine runs the tests on Linux; its ntdll says so.
bool IsWine()
{
    const HMODULE hNtdll = ::GetModuleHandleW(L"ntdll.dll");
    return hNtdll != nullptr && ::GetProcAddress(hNtdll, "wine_get_version") != nullptr;
}
} // namespace

// Windows' form of the output file: a temporary file moved over the target,
// in a folder whose name is not in the ANSI code page.
TEST(OutputFile, ReplacesWholeOrNotAtAllUnderAUnicodeName)
{
    CTempDataDir dir;
    const fs::path folder = dir.Path() / FileSystem::PathFromUtf8("Kontakty Żółć");
    fs::create_directories(folder);
    const std::string strTarget = FileSystem::Utf8FromPath(folder / FileSystem::PathFromUtf8("łódź.txt"));

    COutputFile file;
    ASSERT_TRUE(file.Open(strTarget)) << file.GetReason();
    ASSERT_TRUE(file.Write("one\r\n"));
    ASSERT_TRUE(file.Write("two\n"));
    EXPECT_FALSE(FileSystem::Exists(strTarget)); // nothing until the commit
    ASSERT_TRUE(file.Commit()) << file.GetReason();
    EXPECT_EQ(ReadAll(FileSystem::PathFromUtf8(strTarget)), "one\r\ntwo\n"); // bytes as written
    EXPECT_EQ(CountEntries(folder), 1);

    // Replaced only on commit; an abort keeps the old file and no temporary.
    ASSERT_TRUE(file.Open(strTarget));
    ASSERT_TRUE(file.Write("three"));
    EXPECT_EQ(ReadAll(FileSystem::PathFromUtf8(strTarget)), "one\r\ntwo\n");
    file.Abort();
    EXPECT_EQ(ReadAll(FileSystem::PathFromUtf8(strTarget)), "one\r\ntwo\n");
    EXPECT_EQ(CountEntries(folder), 1);
    ASSERT_TRUE(file.Open(strTarget));
    ASSERT_TRUE(file.Write("three"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(FileSystem::PathFromUtf8(strTarget)), "three");
    EXPECT_EQ(CountEntries(folder), 1);
}

TEST(OutputFile, RefusalsAsTheCommandPromptGivesThem)
{
    CTempDataDir dir;
    const std::string strFolder = FileSystem::Utf8FromPath(dir.Path());
    COutputFile file;
    EXPECT_FALSE(file.Open(strFolder));
    EXPECT_EQ(file.GetError(), EISDIR);
    EXPECT_FALSE(file.Open(strFolder + "/missing/x.txt"));
    EXPECT_EQ(file.GetError(), ENOENT);

    // Keeping what exists: refused before writing, and when it appears meanwhile.
    dir.Write("kept.txt", "old");
    EXPECT_FALSE(file.Open(strFolder + "/kept.txt", COutputFile::Existing::Keep));
    EXPECT_EQ(file.GetError(), EEXIST);
    ASSERT_TRUE(file.Open(strFolder + "/late.txt", COutputFile::Existing::Keep));
    ASSERT_TRUE(file.Write("new"));
    dir.Write("late.txt", "first");
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.GetError(), EEXIST);
    EXPECT_EQ(ReadAll(dir.Path() / "late.txt"), "first");

    // A read-only file is refused, as "echo x > file" refuses it.
    dir.Write("read-only.txt", "old");
    fs::permissions(
        dir.Path() / "read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(file.Open(strFolder + "/read-only.txt"));
    EXPECT_EQ(file.GetError(), EACCES);
    EXPECT_EQ(ReadAll(dir.Path() / "read-only.txt"), "old");
    fs::permissions(dir.Path() / "read-only.txt", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(CountEntries(dir.Path()), 3);

    // A file another program holds open, sharing no deletion, cannot be
    // replaced: it keeps its old text, and the temporary file goes.
    dir.Write("busy.txt", "old");
    const HANDLE hBusy = ::CreateFileW((dir.Path() / "busy.txt").wstring().c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hBusy, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(file.Open(strFolder + "/busy.txt")) << file.GetReason();
    ASSERT_TRUE(file.Write("new"));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.GetError(), EACCES);
    ::CloseHandle(hBusy);
    EXPECT_EQ(ReadAll(dir.Path() / "busy.txt"), "old");
    EXPECT_EQ(CountEntries(dir.Path()), 4);

    // NUL, the null device, is written to directly.
    ASSERT_TRUE(file.Open("NUL")) << file.GetReason();
    ASSERT_TRUE(file.Write("gone"));
    EXPECT_TRUE(file.Commit());
}

// A file with two names is written in place, as ">" writes it: a replacement
// would leave the other name with the old text.
TEST(OutputFile, AHardLinkedTargetKeepsItsLinks)
{
    CTempDataDir dir;
    dir.Write("first.txt", "old text");
    const fs::path first = dir.Path() / "first.txt";
    const fs::path second = dir.Path() / "second.txt";
    if (!::CreateHardLinkW(second.wstring().c_str(), first.wstring().c_str(), nullptr))
        GTEST_SKIP() << "no hard links here (error " << ::GetLastError() << ")";

    COutputFile file;
    ASSERT_TRUE(file.Open(FileSystem::Utf8FromPath(second))) << file.GetReason();
    ASSERT_TRUE(file.Write("new"));
    ASSERT_TRUE(file.Commit()) << file.GetReason();
    EXPECT_EQ(ReadAll(first), "new");
    EXPECT_EQ(ReadAll(second), "new");
    EXPECT_EQ(CountLinks(first), 2u);
    EXPECT_EQ(CountEntries(dir.Path()), 2);

    // An empty output empties both names too.
    ASSERT_TRUE(file.Open(FileSystem::Utf8FromPath(first)));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(second), "");
    EXPECT_EQ(CountLinks(second), 2u);
}

// A replacement keeps the old file's attributes and streams, which a move
// of the new file over it would drop.
TEST(OutputFile, AReplacedTargetKeepsItsAttributesAndStreams)
{
    CTempDataDir dir;
    dir.Write("hidden.txt", "old");
    const fs::path target = dir.Path() / "hidden.txt";
    const std::wstring strWide = target.wstring();
    const DWORD nAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(strWide.c_str(), nAttributes));
    if ((::GetFileAttributesW(strWide.c_str()) & nAttributes) != nAttributes)
        GTEST_SKIP() << "this file system does not keep the hidden and system attributes";
    // Where the file system has alternate data streams, one goes along
    // (Wine makes a file of its own of it, another entry in the folder).
    const fs::path stream = dir.Path() / "hidden.txt:note";
    const bool bStreams = std::ofstream(stream, std::ios::binary).write("kept", 4).good() && ReadAll(stream) == "kept"
        && CountEntries(dir.Path()) == 1;

    COutputFile file;
    ASSERT_TRUE(file.Open(FileSystem::Utf8FromPath(target))) << file.GetReason();
    ASSERT_TRUE(file.Write("new"));
    EXPECT_EQ(ReadAll(target), "old");
    ASSERT_TRUE(file.Commit()) << file.GetReason();
    EXPECT_EQ(ReadAll(target), "new");
    if (bStreams) {
        EXPECT_EQ(ReadAll(stream), "kept");
        EXPECT_EQ(CountEntries(dir.Path()), 1);
    }
    if (IsWine())
        GTEST_SKIP() << "Wine's ReplaceFileW moves the new file over the old one and keeps none of its attributes";
    EXPECT_EQ(::GetFileAttributesW(strWide.c_str()) & nAttributes, nAttributes);
}
