// merovil-cli data --convert: one code page for a contact base, mixed files mended.
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// Copies the shipped base into a temporary folder and appends a record whose text is UTF-8. The
// test checks that check flags it and that converting to UTF-8 makes the folder pass check and
// keeps the old bytes in a .bak. Converting back to Windows-1250 must restore the original bytes
// plus the record in that code page.
TEST(ConvertCommand, RoundTripKeepsTheReportsAndMendsAMixedFile)
{
    const std::string strShipped = MEROVIL_SHIPPED_DATA;
    CTempDataDir dir;
    const char* const names[] = { "Opis.frd", "Imiona.frd", "Nazw.frd" };
    for (const char* pszName : names)
        dir.Write(pszName, ReadFileBytes(strShipped + "/" + pszName));
    const std::string strData = dir.Path().string();
    const std::vector<std::string> generate { "generate", "--data", strData, "--count", "50", "--seed", "4" };
    const std::string strReport = RunCli(generate).strOut;
    ASSERT_FALSE(strReport.empty());

    // A contact added by an editor that saved its line in UTF-8.
    const std::string strOriginal = ReadFileBytes(dir.Path() / "Opis.frd");
    dir.Write("Opis.frd",
        strOriginal
            + "@ poziom:2-3\r\nSprzedaje \xC5\xBC"
              "aby \xC5\x82owcom\r\n");
    const CliRun check = RunCli({ "check", "--data", strData });
    EXPECT_EQ(check.nExit, 1);
    EXPECT_NE(check.strOut.find("looks like UTF-8 in a Windows-1250 file"), std::string::npos) << check.strOut;

    const CliRun toUtf8 = RunCli({ "data", "--data", strData, "--convert", "UTF-8" });
    EXPECT_EQ(toUtf8.nExit, 0) << toUtf8.strErr;
    EXPECT_EQ(RunCli({ "check", "--data", strData }).nExit, 0);
    const std::string strUtf8 = ReadFileBytes(dir.Path() / "Opis.frd");
    EXPECT_TRUE(strUtf8.ends_with("Sprzedaje żaby łowcom\r\n"));
    EXPECT_EQ(ReadFileBytes(dir.Path() / "Opis.frd.bak").substr(0, strOriginal.size()), strOriginal);

    const CliRun toCp1250 = RunCli({ "data", "--data", strData, "--convert", "windows-1250" });
    EXPECT_EQ(toCp1250.nExit, 0) << toCp1250.strErr;
    EXPECT_EQ(ReadFileBytes(dir.Path() / "Opis.frd"),
        strOriginal
            + "@ poziom:2-3\r\nSprzedaje \xBF"
              "aby \xB3owcom\r\n");
    // Nazw.frd comes through both conversions unchanged, and a third conversion reports it as
    // already in the target code page.
    EXPECT_EQ(ReadFileBytes(dir.Path() / "Nazw.frd"), ReadFileBytes(strShipped + "/Nazw.frd"));
    const CliRun again = RunCli({ "data", "--data", strData, "--convert", "cp1250" });
    EXPECT_NE(again.strOut.find("Nazw.frd: already Windows-1250"), std::string::npos) << again.strOut;

    // The added record changes the draw; without it the report is the original one.
    dir.Write("Opis.frd", strOriginal);
    EXPECT_EQ(RunCli(generate).strOut, strReport);

    // An unknown code page is a command-line error, exit 2, and the message names both accepted
    // choices.
    const CliRun bad = RunCli({ "data", "--data", strData, "--convert", "latin2" });
    EXPECT_EQ(bad.nExit, 2);
    EXPECT_EQ(bad.strErr, "merovil-cli: --convert: 'latin2' is neither utf-8 nor windows-1250\n");
}
