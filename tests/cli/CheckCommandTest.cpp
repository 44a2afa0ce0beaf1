#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(CheckCommand, PrintsFindingsAndSummaryAndExitStatus)
{
    const CliRun clean = RunCli({ "check", "--data", DataDir("check/clean") });
    EXPECT_EQ(clean.nExit, 0);
    EXPECT_EQ(clean.strOut, "checked 3 files: no findings\n");
    EXPECT_EQ(clean.strErr, "");

    const std::string strValues = DataDir("check/values");
    const CliRun values = RunCli({ "check", "--data", strValues });
    EXPECT_EQ(values.nExit, 1);
    EXPECT_EQ(CountLines(values.strOut), 14);
    EXPECT_TRUE(values.strOut.starts_with(strValues + "/Opis.frd:1: lower level 0 is outside 1 to 10"));
    // A reversed range is not clamped into one that fits, and check says so.
    EXPECT_NE(values.strOut.find(strValues
                  + "/Opis.frd:21: lower level 0 is above upper level -3: the description fits no level and is never"
                    " drawn (a reversed range is not brought into 1 to 10)\n"),
        std::string::npos);
    EXPECT_TRUE(values.strOut.ends_with("\nchecked 3 files: 13 findings\n"));

    // Quoted Windows-1250 data comes out in UTF-8; a file-wide finding has no line number.
    const std::string strTags = DataDir("check/tags");
    const CliRun tags = RunCli({ "check", "--data", strTags });
    EXPECT_NE(tags.strOut.find(strTags
                  + "/Opis.frd:9: 'p\xC5\x82"
                    "e\xC4\x87:' is not a tag (did you mean 'plec:'?)"),
        std::string::npos);
    const CliRun empty = RunCli({ "check", "--data", DataDir("check/empty") });
    EXPECT_TRUE(empty.strOut.starts_with(DataDir("check/empty") + "/Nazw.frd: no surnames"));
}

TEST(CheckCommand, UnreadableFileExitsWithOneAndChecksTheOthers)
{
    CTempDataDir dir;
    dir.Write("Nazw.frd", "Nowak\nNowak\n");
    dir.Write("Opis.frd", "@\nOpis.\n");
    const CliRun run = RunCli({ "check", "--data", dir.Path().string() });
    EXPECT_EQ(run.nExit, 1); // like every command that cannot read its data; 2 is for the command line
    EXPECT_EQ(run.strErr, "merovil-cli: cannot read " + dir.Directory() + "Imiona.frd: No such file or directory\n");
    EXPECT_EQ(run.strOut,
        dir.Directory()
            + "Nazw.frd:2: surname 'Nowak' repeats line 1\n"
              "checked 2 files: 1 finding; 1 file could not be read\n");
}

TEST(CheckCommand, PrintsAPathWithPolishLettersAsItIs)
{
    // The folder's name is UTF-8 bytes on the file system; quoted data is
    // converted from Windows-1250, the path is not.
    CTempDataDir dir;
    const std::string strFolder = dir.Path().string() + "/za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
    const auto path = [](const std::string& strPath) { return FileSystem::PathFromUtf8(strPath); };
    std::filesystem::create_directory(path(strFolder));
    for (const char* pszName : { "Nazw.frd", "Imiona.frd", "Opis.frd" })
        std::filesystem::copy_file(DataDir("check/clean") + "/" + pszName, path(strFolder + "/" + pszName));
    std::ofstream(path(strFolder + "/Nazw.frd"), std::ios::binary | std::ios::app) << "\xA3uczak\r\n\xA3uczak\r\n";
    const CliRun run = RunCli({ "check", "--data", strFolder });
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.strOut.find(strFolder + "/Nazw.frd:"), std::string::npos) << run.strOut;
    EXPECT_NE(run.strOut.find(": surname '\xC5\x81uczak' repeats line"), std::string::npos) << run.strOut;
}
