#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

    // NUL, the null device, is written to directly.
    ASSERT_TRUE(file.Open("NUL")) << file.GetReason();
    ASSERT_TRUE(file.Write("gone"));
    EXPECT_TRUE(file.Commit());
}
