/*
 * Checks that merovil-cli's generate command writes the same contacts in JSON, CSV and Markdown as
 * the generator draws directly for the same seed. It also covers the field escapers, output-file
 * replacement and write failures, the Obsidian note folder, and the players' version of HTML and
 * Foundry output. ExpectedRows builds the reference rows, and RowsFromJson, RowsFromCsv and
 * RowsFromMarkdown read each export back into the same Row, so each format needs one vector
 * comparison. Because the JSON and CSV readers are strict, a successful read also shows that the
 * export is well-formed.
 */
#include "CliTestSupport.h"
#include "StrictParsers.h"

#include "generation/ContactGenerator.h"
#include "generation/ReportExport.h"
#include "platform/CodePage.h"
#include "support/GenerateReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace
{
// One contact as every format must carry it, in UTF-8.
struct Row
{
    int nNumber = 0;
    std::string strFirstName;
    std::string strSurname;
    std::string strSex;
    int nSpecialAbility = 0;
    int nReliability = 0;
    std::string strText;
    // The defaulted comparison checks all seven fields, so EXPECT_EQ on two vectors of rows fails
    // on any single differing field or on a different row count.
    bool operator==(const Row&) const = default;
};

// Google Test finds this overload by argument-dependent lookup and uses it to print a Row in
// failure messages instead of its raw bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.nNumber << " " << row.strFirstName << " " << row.strSurname << " " << row.strSex << " "
        << row.nSpecialAbility << " " << row.nReliability << " " << row.strText;
}

// The contacts that merovil-cli draws for a seed, straight from the generator.
std::vector<Row> ExpectedRows(const std::string& strDir, std::uint32_t nSeed, int nCount)
{
    // Seeding the generator with the value passed to the CLI's --seed is what lets these rows be
    // compared one for one with the CLI's output.
    CContactGenerator generator(nSeed);
    // The base directory is given with a trailing slash; a failed load is reported as a test
    // failure but still returns whatever rows follow.
    EXPECT_TRUE(generator.LoadBase(strDir + "/"));
    generator.SetParams(true, {}, {});
    std::vector<Row> rows;
    // The result may hold fewer contacts than nCount when the base runs short, so callers check
    // the size they actually get.
    for (const GeneratedContact& contact : GenerateContacts(generator, nCount))
        rows.push_back({ contact.nNumber, CodePage::Cp1250ToUtf8(contact.svFirstName),
            CodePage::Cp1250ToUtf8(contact.svSurname), CodePage::Cp1250ToUtf8(std::string(1, contact.cSex)),
            contact.nSpecialAbility, contact.nReliability, CodePage::Cp1250ToUtf8(contact.svText) });
    // Every text field, including the one-character sex, is converted from Windows-1250 to UTF-8,
    // matching what the exports carry.
    return rows;
}

// The text read by a real JSON parser, strict as RFC 8259 is (no trailing
// comma, no comment, valid UTF-8 only); an object that repeats a key, which
// the parser would let pass, is refused too. Objects keep their key order.
std::optional<nlohmann::ordered_json> ParseJson(const std::string& text)
{
    using Json = nlohmann::ordered_json;
    // One key set per object still open, pushed on object_start and popped on object_end, so a key
    // is checked only against its siblings.
    std::vector<std::set<std::string>> keys; // of each object still open
    bool bRepeated = false;
    // The callback sees each parse event; for a key event the parsed value holds the key as a
    // string, and returning true keeps every value in the result.
    const Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start)
            keys.emplace_back();
        else if (event == Json::parse_event_t::object_end)
            keys.pop_back();
        else if (event == Json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second)
            bRepeated = true;
        return true;
    };
    // The parse_error catch turns syntax errors, trailing commas, comments, bad UTF-8 and trailing
    // text into an empty result.
    try {
        Json value = Json::parse(text, check);
        // A repeated key does not stop nlohmann's parser, so the flag set by the callback is
        // checked only once the parse has finished.
        if (bRepeated)
            return std::nullopt;
        return value;
    } catch (const Json::parse_error&) {
        return std::nullopt;
    }
}

std::vector<Row> RowsFromJson(const std::string& text)
{
    const auto value = ParseJson(text);
    // The unparsed text is streamed into the failure message, so a rejected export can be seen as
    // written.
    EXPECT_TRUE(value.has_value()) << text;
    std::vector<Row> rows;
    // A missing or non-array value yields no rows, which then fails the comparison with the
    // expected rows.
    if (!value || !value->is_array())
        return rows;
    const std::vector<std::string> expectedKeys { "number", "firstName", "surname", "sex", "specialAbility",
        "reliability", "text" };
    for (const nlohmann::ordered_json& item : *value) {
        EXPECT_TRUE(item.is_object());
        std::vector<std::string> keys;
        for (const auto& member : item.items()) {
            keys.push_back(member.key());
            // The three numbers are integers, everything else a string.
            const bool bNumber
                = member.key() == "number" || member.key() == "specialAbility" || member.key() == "reliability";
            // The key is streamed into the message, so a failure names the member that has the
            // wrong type.
            EXPECT_TRUE(bNumber ? member.value().is_number_integer() : member.value().is_string()) << member.key();
        }
        // Keys are compared as an ordered vector, so the export must write the seven members in
        // exactly this order and no others.
        EXPECT_EQ(keys, expectedKeys);
        // A row with the wrong keys is skipped rather than read, which shows up as a row count
        // mismatch in the caller.
        if (keys != expectedKeys)
            continue;
        rows.push_back({ item["number"].get<int>(), item["firstName"].get<std::string>(),
            item["surname"].get<std::string>(), item["sex"].get<std::string>(), item["specialAbility"].get<int>(),
            item["reliability"].get<int>(), item["text"].get<std::string>() });
    }
    return rows;
}

std::vector<Row> RowsFromCsv(const std::string& text)
{
    // Strict::ParseCsv needs every record to end in CR LF and rejects stray quotes, so a nullopt
    // here means the export broke the grammar.
    const auto records = Strict::ParseCsv(text);
    EXPECT_TRUE(records.has_value()) << text;
    std::vector<Row> rows;
    // An empty record list means not even the header was written; returning early keeps front()
    // from being called on it.
    if (!records || records->empty())
        return rows;
    // The first record must be the header, naming the columns in the same order as the JSON keys.
    EXPECT_EQ(records->front(),
        (std::vector<std::string> {
            "number", "firstName", "surname", "sex", "specialAbility", "reliability", "text" }));
    // Data records start at index 1, after the header.
    for (std::size_t i = 1; i < records->size(); ++i) {
        const auto& r = (*records)[i];
        EXPECT_EQ(r.size(), 7u);
        // A record with the wrong field count is reported and dropped, so std::stoi is only
        // reached on the expected columns.
        if (r.size() == 7)
            rows.push_back({ std::stoi(r[0]), r[1], r[2], r[3], std::stoi(r[4]), std::stoi(r[5]), r[6] });
    }
    return rows;
}

// Undoes MarkdownText: a backslash before ASCII punctuation is an escape.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by ASCII punctuation is dropped, so "\\*b\\*" becomes "*b*",
        // while a trailing backslash or one before a letter stays.
        if (text[i] == '\\' && i + 1 < text.size() && std::ispunct(static_cast<unsigned char>(text[i + 1])))
            ++i;
        out += text[i];
    }
    return out;
}

std::vector<Row> RowsFromMarkdown(const std::string& text)
{
    // "## N. first surname", blank, three "- label: value" lines, blank, text, blank.
    std::vector<std::string> lines;
    // Splitting on '\n' without keeping a final empty piece: "a\nb\n" gives {"a", "b"}.
    for (std::size_t nStart = 0; nStart < text.size();) {
        const std::size_t nEnd = text.find('\n', nStart);
        lines.push_back(text.substr(nStart, nEnd - nStart));
        nStart = nEnd == std::string::npos ? text.size() : nEnd + 1;
    }
    std::vector<Row> rows;
    const auto value = [](const std::string& line) { return line.substr(line.find(": ") + 2); };
    // The condition means at least eight lines remain from i, one entry's worth; reading stops at
    // the first group whose first line is not a "## " heading, such as the closing shortage line.
    for (std::size_t i = 0; i + 7 < lines.size() + 1 && lines[i].starts_with("## "); i += 8) {
        Row row;
        // For "## 3. Anna Kowalska" the heading is "3. Anna Kowalska": std::stoi reads 3 and stops
        // at the dot, and the name is everything after ". ".
        const std::string heading = lines[i].substr(3);
        row.nNumber = std::stoi(heading);
        row.strFirstName = heading.substr(heading.find(". ") + 2); // first name and surname, checked together
        EXPECT_EQ(lines[i + 1], "");
        // The three list lines are read by position, so the export must keep this order: special
        // ability, reliability, then sex.
        EXPECT_TRUE(lines[i + 2].starts_with("- Zdolno\xC5\x9B\xC4\x87 Specjalna: "));
        row.nSpecialAbility = std::stoi(value(lines[i + 2]));
        row.nReliability = std::stoi(value(lines[i + 3]));
        // Only the sex value and the paragraph are unescaped here; the name is unescaped by the
        // test, after the rows are read.
        row.strSex = Unescape(value(lines[i + 4]));
        EXPECT_EQ(lines[i + 5], "");
        // A paragraph must not turn into a heading, list or quote.
        const std::string& paragraph = lines[i + 6];
        // A paragraph starting with any of "#-+=>" would render as a heading, list item, rule or
        // quote, so its first character must have been escaped.
        EXPECT_TRUE(paragraph.empty() || std::string_view("#-+=>").find(paragraph[0]) == std::string_view::npos)
            << paragraph;
        row.strText = Unescape(paragraph);
        EXPECT_EQ(lines[i + 7], "");
        rows.push_back(row);
    }
    return rows;
}
} // namespace

// Seed 11 asking for 12 contacts from the "export" base exercises the shortage path in every
// format.
TEST(Export, EveryFormatCarriesTheSameContacts)
{
    const std::string strDir = DataDir("export");
    const std::vector<Row> expected = ExpectedRows(strDir, 11, 12);
    // The base yields ten contacts against the twelve requested, so the export must also report
    // the shortage.
    ASSERT_EQ(expected.size(), 10u); // all ten descriptions, and a shortage

    const CliRun json = RunCli({ "generate", "--data", strDir, "--seed", "11", "--count", "12", "--format", "json" });
    EXPECT_EQ(json.nExit, 0);
    // The shortage goes to stderr while the exit status stays 0.
    EXPECT_EQ(json.strErr, "merovil-cli: only 10 of 12 contacts could be made\n");
    // Matching the parsed rows against the generator's rows proves the JSON values are right, not
    // only that the JSON is well-formed.
    EXPECT_EQ(RowsFromJson(json.strOut), expected);
    // Control characters inside a text are escaped, never written raw.
    EXPECT_NE(json.strOut.find("Znak\\u000Bpionowej"), std::string::npos);

    const CliRun csv = RunCli({ "generate", "--data", strDir, "--seed", "11", "--count", "12", "--format", "csv" });
    EXPECT_EQ(csv.nExit, 0);
    // A text a spreadsheet would take for a formula ("- myślnik") carries an
    // apostrophe in front.
    std::vector<Row> expectedCsv = expected;
    // The expected CSV text gets a leading apostrophe wherever it starts with '=', '+', '-' or
    // '@'.
    for (Row& row : expectedCsv)
        if (!row.strText.empty() && std::string_view("=+-@").find(row.strText.front()) != std::string_view::npos)
            row.strText.insert(0, 1, '\'');
    // This shows the apostrophe rule is actually exercised: at least one expected text starts with
    // a formula character.
    EXPECT_NE(expectedCsv, expected);
    EXPECT_EQ(RowsFromCsv(csv.strOut), expectedCsv);

    const CliRun markdown
        = RunCli({ "generate", "--data", strDir, "--seed", "11", "--count", "12", "--format", "markdown" });
    EXPECT_EQ(markdown.nExit, 0);
    EXPECT_EQ(markdown.strErr, "merovil-cli: only 10 of 12 contacts could be made\n");
    std::vector<Row> fromMarkdown = RowsFromMarkdown(markdown.strOut);
    std::vector<Row> expectedMarkdown = expected;
    // The heading carries "first surname" as one string, so the expected name is joined with a
    // space and the surname emptied to match how RowsFromMarkdown fills the row.
    for (std::size_t i = 0; i < expectedMarkdown.size(); ++i) {
        Row& row = expectedMarkdown[i];
        row.strFirstName += " " + row.strSurname;
        row.strSurname.clear();
        // The guard keeps the index inside fromMarkdown when the Markdown reader returned fewer
        // rows than expected.
        if (i < fromMarkdown.size())
            fromMarkdown[i].strFirstName = Unescape(fromMarkdown[i].strFirstName);
        // Control characters other than tab become blanks.
        for (char& c : row.strText)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                c = ' ';
    }
    EXPECT_EQ(fromMarkdown, expectedMarkdown);
    // The Markdown report ends with the shortage notice as a bold paragraph after a blank line.
    EXPECT_TRUE(markdown.strOut.ends_with("\n\n**ZABRAK\xC5\x81O OPIS\xC3\x93W!!!**\n"));
}

TEST(Export, NoContactsIsStillWellFormed)
{
    // "00" must count as zero too, giving the same empty output as "0".
    for (const char* pszCount : { "0", "00" }) {
        const CliRun json
            = RunCli({ "generate", "--data", DataDir("export"), "--count", pszCount, "--format", "json" });
        // With no contacts, JSON is still an empty array and CSV still has its header line ending
        // in CR LF.
        EXPECT_EQ(json.strOut, "[]\n");
        EXPECT_TRUE(ParseJson(json.strOut).has_value());
        const CliRun csv = RunCli({ "generate", "--data", DataDir("export"), "--count", pszCount, "--format", "csv" });
        EXPECT_EQ(csv.strOut, "number,firstName,surname,sex,specialAbility,reliability,text\r\n");
        // Zero requested contacts is not a shortage, so neither format writes anything to stderr.
        EXPECT_EQ(json.strErr + csv.strErr, "");
    }
}

// The reader the tests trust to prove an export well-formed refuses what a
// lenient one would let pass.
TEST(Export, TheJsonReaderIsStrict)
{
    // The same key in a nested, separate object is allowed, which shows the duplicate check is per
    // object rather than global.
    EXPECT_TRUE(ParseJson("[{\"a\":1,\"b\":[{\"a\":2}]}]").has_value()); // the same key in another object
    // Each text breaks one rule: a trailing comma, duplicate keys at the top level or when nested,
    // a raw control character, invalid UTF-8, a leading zero, text after the value, a comment, and
    // a lone surrogate escape.
    for (const char* pszBad : { "[1,]", "{\"a\":1,\"a\":2}", "[{\"b\":{\"c\":1,\"c\":1}}]", "[\"a\x01\"]", "[\"\xC5\"]",
             "[01]", "[1] x", "// c\n[]", "[\"\\uD800\"]" })
        EXPECT_FALSE(ParseJson(pszBad).has_value()) << pszBad;
}

TEST(Export, EscapesFieldsStrictly)
{
    EXPECT_EQ(CReportExport::JsonString("a\"b\\c\x01\x1F\x7F/\xC5\x82"), "\"a\\\"b\\\\c\\u0001\\u001F\x7F/\xC5\x82\"");
    // A semicolon does not trigger quoting; only a comma, a quote, CR or LF does.
    EXPECT_EQ(CReportExport::CsvField("plain text; fine"), "plain text; fine");
    EXPECT_EQ(CReportExport::CsvField("a,b"), "\"a,b\"");
    // Inner quotes are doubled inside the quoted field: say "hi" becomes "say ""hi""".
    EXPECT_EQ(CReportExport::CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CReportExport::CsvField("a\rb"), "\"a\rb\"");
    // What a spreadsheet would run as a formula is kept as text.
    for (const auto& [pszField, pszCsv] :
        { std::pair { "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"" }, std::pair { "+48 600", "\"'+48 600\"" },
            std::pair { "-5", "\"'-5\"" }, std::pair { "@SUM(A1)", "\"'@SUM(A1)\"" }, std::pair { "\t=1", "\"'\t=1\"" },
            std::pair { "a=b-c", "a=b-c" } })
        EXPECT_EQ(CReportExport::CsvField(pszField), pszCsv) << pszField;
    // The characters # * [ ] < > are escaped, while parentheses and a dot inside a number stay as
    // they are.
    EXPECT_EQ(CReportExport::MarkdownText("# a *b* [c](d) <e> 2.5"), "\\# a \\*b\\* \\[c\\](d) \\<e\\> 2.5");
    // A dot after leading digits is escaped so "12. lista" cannot start an ordered list; "2.5"
    // mid-line is left alone.
    EXPECT_EQ(CReportExport::MarkdownText("12. lista"), "12\\. lista");
    EXPECT_EQ(CReportExport::MarkdownText("- x"), "\\- x");
    // Vertical tab and CR become single spaces, so a text stays on one line.
    EXPECT_EQ(CReportExport::MarkdownText("a\x0B"
                                          "b\rc"),
        "a b c");
}

TEST(Export, OutputFileIsWrittenWholeAndReplaced)
{
    // A fresh temporary directory; the pre-written "old content" shows that the export replaces an
    // existing file.
    CTempDataDir dir;
    const std::string strFile = (dir.Path() / "kontakty.json").string();
    dir.Write("kontakty.json", "old content");
    const CliRun toFile = RunCli({ "generate", "--data", DataDir("export"), "--seed", "3", "--count", "4", "--format",
        "json", "--output", strFile });
    EXPECT_EQ(toFile.nExit, 0);
    // With --output nothing goes to stdout, so the file must hold the whole report.
    EXPECT_EQ(toFile.strOut, "");
    const CliRun toStdout
        = RunCli({ "generate", "--data", DataDir("export"), "--seed", "3", "--count", "4", "--format", "json" });
    // The file must match, byte for byte, what the same command prints without --output.
    EXPECT_EQ(ReadFileBytes(strFile), toStdout.strOut);

#ifndef _WIN32
    // The new file gets the usual mode, not the temporary file's private one.
    struct stat info
    { };
    ASSERT_EQ(::stat(strFile.c_str(), &info), 0);
    // umask can only be read by setting it, so it is set to 0 and at once restored to the value
    // returned.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    // A mask of 022 gives an expected mode of 0644, the mode a plainly created file would get.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~nMask);
#endif

    // Nothing else is left in the directory.
    int nEntries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++nEntries;
    // Only the output file may remain, so any temporary file used on the way must have been
    // renamed or removed.
    EXPECT_EQ(nEntries, 1);

    // The text format follows --encoding into the file too.
    const std::string strText = (dir.Path() / "raport.txt").string();
    // Without --format the text report is written, and it must be re-encoded to Windows-1250 in
    // the file exactly as on stdout.
    EXPECT_EQ(
        RunCli({ "generate", "--data", DataDir("worked"), "--seed", "3", "--encoding", "cp1250", "--output", strText })
            .nExit,
        0);
    EXPECT_EQ(ReadFileBytes(strText),
        RunCli({ "generate", "--data", DataDir("worked"), "--seed", "3", "--encoding", "cp1250" }).strOut);
}

TEST(Export, FailureToWriteIsReportedAndLeavesNothingBehind)
{
    CTempDataDir dir;
    // A directory at the target path makes the second case fail on a path that exists but cannot
    // be written as a file.
    std::filesystem::create_directory(dir.Path() / "taken");
    const struct
    {
        std::string strTarget;
        const char* pszReason;
    } cases[] = {
        { (dir.Path() / "missing" / "out.csv").string(), "No such file or directory" },
        { (dir.Path() / "taken").string(), "Is a directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strTarget);
        const CliRun run
            = RunCli({ "generate", "--data", DataDir("export"), "--format", "csv", "--output", c.strTarget });
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strOut, "");
        // The reason text follows the system's error message for each case, and the path is echoed
        // exactly as given.
        EXPECT_EQ(run.strErr, "merovil-cli: cannot write " + c.strTarget + ": " + c.pszReason + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken"));
    // The failed write must not have created anything inside the directory it tried to replace.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "taken"));
    int nEntries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++nEntries;
    EXPECT_EQ(nEntries, 1); // only "taken": no temporary file survived
}

// Notes are never overwritten unless asked: one that exists stops the export
// before any note is written; --force replaces them all.
TEST(Export, ObsidianNotesKeepWhatExistsUnlessForced)
{
    CTempDataDir dir;
    // Neither folder exists yet, so the first run must create both levels of the path.
    const std::string strFolder = (dir.Path() / "notatki" / "kontakty").string();
    const std::vector<std::string> args = { "generate", "--data", DataDir("worked"), "--seed", "3", "--count", "2",
        "--format", "obsidian", "--output" };
    const auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = args;
        all.insert(all.end(), extra.begin(), extra.end());
        return RunCli(all);
    };
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(strFolder))
            names.push_back(FileSystem::Utf8FromPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    };

    // The first run passes the folder with a trailing slash and later runs without one, so both
    // spellings must name the same folder.
    const CliRun first = run({ strFolder + "/" });
    ASSERT_EQ(first.nExit, 0) << first.strErr;
    EXPECT_EQ(first.strOut + first.strErr, "");
    const std::vector<std::string> names = listing();
    // Sorted names put the index "Kontakty.md" last, so names.front() is the first contact's note
    // and names[1] is the second.
    ASSERT_EQ(names.size(), 3u); // two notes and the index
    EXPECT_EQ(names.back(), "Kontakty.md");
    const std::string strNote = strFolder + "/" + names.front();
    const std::string strWritten = ReadFileBytes(strNote);
    EXPECT_TRUE(strWritten.starts_with("---\ntags: [kontakt]\nnumber: 1\n")) << strWritten;

    // The index exists, the second note does not: still nothing is written.
    std::filesystem::remove(FileSystem::PathFromUtf8(strFolder + "/" + names[1]));
    dir.Write("notatki/kontakty/" + names.front(), "my own notes");
    // The first note now exists with foreign content, so the run must stop before writing
    // anything.
    const CliRun kept = run({ strFolder });
    EXPECT_EQ(kept.nExit, 1);
    EXPECT_EQ(
        kept.strErr, "merovil-cli: cannot write " + strNote + ": File exists (--force replaces notes that exist)\n");
    EXPECT_EQ(ReadFileBytes(strNote), "my own notes");
    // The deleted second note is not recreated, which shows the existence check runs for every
    // note before any note is written.
    EXPECT_FALSE(FileSystem::Exists(strFolder + "/" + names[1]));

    const CliRun forced = run({ strFolder, "--force" });
    EXPECT_EQ(forced.nExit, 0) << forced.strErr;
    // --force rewrites the note with the same bytes as the first run, so the output depends only
    // on seed and count.
    EXPECT_EQ(ReadFileBytes(strNote), strWritten);
    EXPECT_EQ(listing(), names);

    // A folder that cannot be made, and a file where the folder should be.
    dir.Write("plik", "");
    // A regular file at the folder path, and a path that goes through that file, must both fail
    // with "Not a directory".
    const CliRun onFile = run({ (dir.Path() / "plik").string() });
    EXPECT_EQ(onFile.nExit, 1);
    EXPECT_EQ(onFile.strErr, "merovil-cli: cannot write " + (dir.Path() / "plik").string() + ": Not a directory\n");
    const CliRun blocked = run({ (dir.Path() / "plik" / "x").string() });
    EXPECT_EQ(blocked.nExit, 1);
    EXPECT_EQ(
        blocked.strErr, "merovil-cli: cannot write " + (dir.Path() / "plik" / "x").string() + ": Not a directory\n");
}

// The players' version leaves the reliability out of the cards and the
// journal alike; the title is the page's and the journal's.
TEST(Export, PlayersVersionAndTitle)
{
    // Both formats take the same options, and each check is traced with the format's name.
    for (const char* pszFormat : { "html", "foundry" }) {
        SCOPED_TRACE(pszFormat);
        const std::vector<std::string> args
            = { "generate", "--data", DataDir("worked"), "--seed", "3", "--count", "2", "--format", pszFormat };
        std::vector<std::string> player = args;
        player.insert(player.end(), { "--player", "--title", "Dla graczy" });
        const CliRun gm = RunCli(args);
        const CliRun players = RunCli(player);
        // Summing the exit codes asserts that both runs succeeded.
        ASSERT_EQ(gm.nExit + players.nExit, 0);
        // The reliability label appears in the game master's output and must be gone from the
        // players' version.
        EXPECT_NE(gm.strOut.find("Wiarygodno\xC5\x9B\xC4\x87"), std::string::npos);
        EXPECT_EQ(players.strOut.find("Wiarygodno\xC5\x9B\xC4\x87"), std::string::npos);
        EXPECT_NE(gm.strOut.find("Kontakty"), std::string::npos);
        EXPECT_NE(players.strOut.find("Dla graczy"), std::string::npos);
        // --title replaces the default title outright; the default must not appear anywhere in the
        // players' output.
        EXPECT_EQ(players.strOut.find("Kontakty"), std::string::npos);
    }
}
