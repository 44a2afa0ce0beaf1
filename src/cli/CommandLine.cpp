/*
 * Builds the option parser for every subcommand, parses argv, turns the typed values into a
 * command object and runs it, with exit status 0, 1 or 2. The option holders register their fields
 * with a command's COptions before parsing and read them afterwards. Each holder's checks run only
 * in the branch of the command that was given. Bad values throw CBadArgument, which RunCommand
 * turns into status 2. RunTo catches everything else and checks the output stream, and
 * CCommandLine::Run routes the output through CTerminalOutput when it is a terminal.
 */
#include "cli/CommandLine.h"

#include "cli/BaseCommand.h"
#include "cli/CampaignCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CliArguments.h"
#include "cli/CurveCommand.h"
#include "cli/DataCommand.h"
#include "cli/GenerateCommand.h"
#include "cli/OptionParser.h"
#include "cli/StatsCommand.h"
#include "cli/TerminalOutput.h"
#include "platform/AsciiCase.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <climits>
#include <ios>
#include <new>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace
{
// The same for every command.
constexpr char kExitStatus[] = "Exit status:\n"
                               "  0  success\n"
                               "  1  the data cannot be read or the output cannot be written;\n"
                               "     for check also: the data has findings\n"
                               "  2  the command line is wrong";

// A bad value: one line that names the option.
class CBadArgument final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Shared by --special, --reliability and the curve argument, so each message names the option or
// argument the value came from.
CurveValues CurveOrThrow(const std::string& strOption, const std::string& strValue)
{
    CurveValues curve;
    switch (CliArguments::ParseCurve(strValue, curve)) {
    case CliArguments::CurveResult::Read: break;
    case CliArguments::CurveResult::NotThreeNumbers:
        throw CBadArgument(strOption + ": '" + strValue
            + "' is not three numbers START,END,NONLINEARITY (use a decimal point, e.g. 1,10,2.5)");
    case CliArguments::CurveResult::NotFinite:
        throw CBadArgument(strOption + ": '" + strValue
            + "' holds a value that is not a finite number (nan, an infinity, or beyond about 1.8e308)");
    }
    return curve;
}

// A title names a document: Foundry takes no blank name.
std::string TitleOrThrow(const std::string& strTitle)
{
    // Whitespace alone, such as " " or a tab, counts as empty too.
    if (strTitle.find_first_not_of(" \t\r\n") == std::string::npos)
        throw CBadArgument("--title: the title is empty");
    return strTitle;
}

// --data DIR, given to the program before the command or to the command
// after it; the command's wins.
class CDataOption final
{
public:
    // The program-level --data is registered at construction, before any command exists.
    explicit CDataOption(COptions& program)
        : m_Program(program)
    {
        Add(program, m_strBefore);
    }

    // For each command that reads a contact base.
    void AddTo(COptions& command)
    {
        Add(command, m_strAfter);
        // The pointer is kept so Folder can ask each command whether it got --data. All commands
        // share m_strAfter, and since only one command is parsed, that command's value is the one
        // held there.
        m_After.push_back(&command);
    }

    std::string Folder() const
    {
        // "merovil-cli --data A generate --data B" gives B, "--data A" alone gives A, and neither
        // gives an empty string.
        if (std::any_of(m_After.begin(), m_After.end(), [](const COptions* p) { return p->Count("--data") > 0; }))
            return m_strAfter;
        if (m_Program.Count("--data") > 0)
            return m_strBefore;
        return {}; // the search finds the contact base
    }

private:
    static void Add(COptions& options, std::string& strValue)
    {
        options.AddOption(
            "--data", strValue, "Contact base folder (default: found as 'merovil-cli data' shows)", "DIR");
    }

    std::string m_strBefore;
    std::string m_strAfter;
    COptions& m_Program;
    // These are pointers rather than copies, so Count sees the results of the parse; each COptions
    // must outlive this object.
    std::vector<COptions*> m_After;
};

// --sex, --levels and --match, for generate and stats.
class CConstraintOptions final
{
public:
    void AddTo(COptions& command)
    {
        // Constraints asks this command whether each option was given, so it may only be called
        // after AddTo and Parse.
        m_pCommand = &command;
        command.AddOption("--sex", m_strSex, "Only contacts of this sex: m or k", "m|k");
        command.AddOption("--levels", m_strLevels, "Special ability only in this range of levels, e.g. 7-10", "A-B");
        command.AddOption("--match", m_strMatch,
            "Only descriptions whose text holds TEXT, letter case ignored (Polish letters too)", "TEXT");
    }

    DrawConstraints Constraints() const
    {
        DrawConstraints constraints;
        // An option that was not given sets no constraint, whatever its empty string holds.
        if (m_pCommand->Count("--sex") > 0) {
            const auto cSex = CliArguments::ParseSex(m_strSex);
            if (!cSex)
                throw CBadArgument("--sex: '" + m_strSex + "' is neither m nor k");
            constraints.cSex = *cSex;
        }
        if (m_pCommand->Count("--levels") > 0) {
            const auto levels = CliArguments::ParseLevels(m_strLevels);
            if (!levels)
                throw CBadArgument("--levels: '" + m_strLevels + "' is not a range of levels A-B from 1 to 10");
            constraints.nLevelFrom = levels->first;
            constraints.nLevelTo = levels->second;
        }
        if (m_pCommand->Count("--match") > 0) {
            // The contact base's texts are Windows-1250; an argument that is
            // no UTF-8 is taken as Windows-1250 already.
            std::string strMatch = m_strMatch;
            // An argument that is valid UTF-8 is converted in place and cut to the length the
            // conversion returns; anything else is kept byte for byte. Plain ASCII is valid UTF-8
            // and comes out unchanged.
            if (CodePage::ScanUtf8(strMatch).bValid) {
                std::size_t nReplaced = 0;
                strMatch.resize(CodePage::WriteUtf8AsCp1250(strMatch, strMatch.data(), &nReplaced));
                // A character with no Windows-1250 form could never match, so it is rejected
                // rather than silently replaced.
                if (nReplaced > 0)
                    throw CBadArgument(
                        "--match: '" + m_strMatch + "' has characters that no description can hold (Windows-1250)");
            }
            constraints.strMatch = std::move(strMatch);
        }
        return constraints;
    }

private:
    const COptions* m_pCommand = nullptr;
    std::string m_strSex;
    std::string m_strLevels;
    std::string m_strMatch;
};

// generate's options as typed, checked when the command runs.
class CGenerateOptions final
{
public:
    void AddTo(COptions& command)
    {
        m_pCommand = &command;
        command.AddOption("--count", m_strCount, "Number of contacts (default: 1)", "N");
        command.AddOption("--seed", m_strSeed, "Random seed 0..4294967295 (default: the clock)", "N");
        command.AddFlag("--no-chances", m_bNoChances, "Ignore the descriptions' chances");
        command.AddOption(
            "--special", m_strSpecial, "Special-ability curve (default: 1,10,2)", "START,END,NONLINEARITY");
        command.AddOption(
            "--reliability", m_strReliability, "Reliability curve (default: 1,10,2)", "START,END,NONLINEARITY");
        command.AddOption("--encoding", m_strEncoding,
            "utf-8 (default; also utf8) or cp1250 (also windows-1250), in any letter case", "ENCODING");
        command.AddChoice("--format", m_strFormat,
            "Output format (default: text, the report): text, markdown, json, csv, foundry (a Foundry VTT "
            "journal entry), html (cards to print) or obsidian (a folder of notes), in any letter case",
            "FORMAT", { "text", "markdown", "json", "csv", "foundry", "html", "obsidian" });
        command.AddOption("--output", m_strOutput,
            "Write to FILE instead of the standard output (-: the standard output); for obsidian the folder "
            "to write the notes into",
            "FILE");
        command.AddOption("--title", m_strTitle,
            "Title of the journal entry, the page or the index note (foundry, html, obsidian; default: Kontakty)",
            "TEXT");
        command.AddFlag("--player", m_bPlayer, "Leave out what players must not see, the reliability (html, foundry)");
        command.AddFlag("--force", m_bForce, "Replace notes that exist (obsidian)");
        m_Constraints.AddTo(command);
        command.AddOption("--reroll", m_strReroll,
            "Draw the contacts with these numbers again, e.g. 3,7; the others stay as they are", "N,...");
        command.AddOption("--campaign", m_strCampaign,
            "Never draw what this campaign file's reports drew; the report is added to it", "FILE");
    }

    CGenerateCommand Command(const std::string& strData) const
    {
        CGenerateCommand command;
        command.m_strData = strData;
        // TooSmall is folded into -1 so the negative check below gives one message for both "-5"
        // and "-99999999999".
        switch (CliArguments::ParseInt(m_strCount, command.m_nCount)) {
        case CliArguments::IntResult::Read: break;
        case CliArguments::IntResult::NotAnInteger:
            throw CBadArgument("--count: '" + m_strCount + "' is not an integer");
        case CliArguments::IntResult::TooLarge:
            throw CBadArgument("--count: '" + m_strCount + "' is too large (at most " + std::to_string(INT_MAX) + ")");
        case CliArguments::IntResult::TooSmall: command.m_nCount = -1; break;
        }
        if (command.m_nCount < 0)
            throw CBadArgument("--count: '" + m_strCount + "' is negative (give 0 or more)");
        // Without --seed, m_nSeed keeps the value CGenerateCommand gives it.
        if (m_pCommand->Count("--seed") > 0) {
            command.m_nSeed = CliArguments::ParseSeed(m_strSeed);
            if (!command.m_nSeed)
                throw CBadArgument("--seed: '" + m_strSeed + "' is not a whole number from 0 to 4294967295");
        }
        command.m_bUseChances = !m_bNoChances;
        // Checks run in this order and the first to fail is the one reported, so a bad curve hides
        // a bad --encoding or --sex.
        command.m_Special = CurveOrThrow("--special", m_strSpecial);
        command.m_Reliability = CurveOrThrow("--reliability", m_strReliability);
        const std::optional<bool> bCp1250 = CliArguments::ParseCp1250(m_strEncoding);
        if (!bCp1250)
            throw CBadArgument("--encoding: '" + m_strEncoding + "' is neither utf-8 nor cp1250");
        command.m_bCp1250 = *bCp1250;
        using Format = CGenerateCommand::Format;
        // Any value not named in the chain, "text" included, maps to Format::Text.
        const std::string strFormat = ToLowerAscii(m_strFormat); // checked in any letter case
        command.m_format = strFormat == "markdown" ? Format::Markdown
            : strFormat == "json"                  ? Format::Json
            : strFormat == "csv"                   ? Format::Csv
            : strFormat == "foundry"               ? Format::Foundry
            : strFormat == "html"                  ? Format::Html
            : strFormat == "obsidian"              ? Format::Obsidian
                                                   : Format::Text;
        const Format format = command.m_format;
        // cp1250 is accepted only together with the text format.
        if (command.m_bCp1250 && format != Format::Text)
            throw CBadArgument(
                "--encoding: only the text format can be written in cp1250; " + strFormat + " is always UTF-8");
        if (m_pCommand->Count("--output") > 0 && m_strOutput.empty())
            throw CBadArgument("--output: the file name is empty");
        // Obsidian needs a real folder, so both the default empty output and "-" are rejected.
        if (format == Format::Obsidian && (m_strOutput.empty() || m_strOutput == "-"))
            throw CBadArgument("--output: the obsidian format needs the folder to write the notes into");
        // "-" means the standard output, stored as an empty name.
        command.m_strOutput = m_strOutput == "-" ? "" : m_strOutput;
        if (m_pCommand->Count("--title") > 0) {
            // A title is rejected only when given, so the text format with "--title x" fails while
            // the default passes.
            if (format != Format::Foundry && format != Format::Html && format != Format::Obsidian)
                throw CBadArgument("--title: only the foundry, html and obsidian formats have a title");
            command.m_strTitle = TitleOrThrow(m_strTitle);
        }
        // --player and --force are checked against the format only when set; unset flags never
        // fail.
        if (m_bPlayer && format != Format::Html && format != Format::Foundry)
            throw CBadArgument("--player: only the html and foundry formats have a version for players");
        command.m_bPlayer = m_bPlayer;
        if (m_bForce && format != Format::Obsidian)
            throw CBadArgument("--force: only the obsidian format keeps files that exist; the others replace them");
        command.m_bForce = m_bForce;
        // The constraint errors are thrown here, after every format check above.
        command.m_Constraints = m_Constraints.Constraints();
        if (m_pCommand->Count("--reroll") > 0) {
            const auto numbers = CliArguments::ParseNumbers(m_strReroll);
            if (!numbers)
                throw CBadArgument("--reroll: '" + m_strReroll + "' is not a list of contact numbers such as 3,7");
            command.m_Reroll = *numbers;
        }
        // An empty campaign name is an error only when --campaign was given; otherwise
        // m_strCampaign stays empty.
        if (m_pCommand->Count("--campaign") > 0 && m_strCampaign.empty())
            throw CBadArgument("--campaign: the file name is empty");
        command.m_strCampaign = m_strCampaign;
        return command;
    }

private:
    const COptions* m_pCommand = nullptr;
    // Defaults are kept as text and parsed like typed values, so "1" and "1,10,2" go through the
    // same checks.
    std::string m_strCount = "1";
    std::string m_strSeed;
    bool m_bNoChances = false;
    std::string m_strSpecial = "1,10,2";
    std::string m_strReliability = "1,10,2";
    std::string m_strEncoding = "utf-8";
    std::string m_strFormat = "text";
    std::string m_strOutput;
    std::string m_strTitle;
    bool m_bPlayer = false;
    bool m_bForce = false;
    CConstraintOptions m_Constraints;
    std::string m_strReroll;
    std::string m_strCampaign;
};

// base's options, checked when the command runs.
class CBaseOptions final
{
public:
    void AddTo(COptions& command)
    {
        m_pCommand = &command;
        // Only "foundry" is offered, and Command never reads m_strFormat.
        command.AddChoice("--format", m_strFormat,
            "Output format (default: foundry, a Foundry VTT roll table), in any letter case", "FORMAT", { "foundry" });
        command.AddFlag("--no-chances", m_bNoChances, "Weigh the descriptions without their chances");
        command.AddOption("--special", m_strSpecial, "The special-ability curve the weights follow (default: 1,10,2)",
            "START,END,NONLINEARITY");
        command.AddOption("--title", m_strTitle, "Name of the roll table (default: Kontakty)", "TEXT");
        command.AddOption(
            "--output", m_strOutput, "Write to FILE instead of the standard output (-: the standard output)", "FILE");
    }

    CBaseCommand Command(const std::string& strData) const
    {
        CBaseCommand command;
        command.m_strData = strData;
        command.m_bUseChances = !m_bNoChances;
        command.m_Special = CurveOrThrow("--special", m_strSpecial);
        // Without --title, m_strTitle keeps CBaseCommand's own value.
        if (m_pCommand->Count("--title") > 0)
            command.m_strTitle = TitleOrThrow(m_strTitle);
        if (m_pCommand->Count("--output") > 0 && m_strOutput.empty())
            throw CBadArgument("--output: the file name is empty");
        command.m_strOutput = m_strOutput == "-" ? "" : m_strOutput;
        return command;
    }

private:
    const COptions* m_pCommand = nullptr;
    std::string m_strFormat = "foundry";
    bool m_bNoChances = false;
    std::string m_strSpecial = "1,10,2";
    std::string m_strTitle;
    std::string m_strOutput;
};

// CLI11 would only say that a command is required: the first word that is
// no option must name a command.
void CheckCommandName(const COptionParser& parser, int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // --data consumes the next word, so in "--data generate stats" the folder named generate
        // is skipped and stats is the command.
        if (arg == "--data") {
            ++i; // and its value
            continue;
        }
        if (arg.starts_with("-"))
            continue;
        // The first word that is not an option decides; once it names a command, the rest is left
        // to the parser. With no such word, nothing is thrown here.
        if (parser.IsCommandName(argv[i]))
            return;
        const std::vector<std::string> names = parser.CommandNames();
        std::string strNames;
        for (std::size_t n = 0; n < names.size(); ++n)
            strNames += (n == 0 ? "" : n + 1 == names.size() ? " or " : ", ") + names[n];
        throw CBadArgument("'" + std::string(arg) + "' is not a command: use " + strNames);
    }
}

int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    COptionParser parser("Merovil: random contacts for Ferrodome game masters", "merovil-cli",
        "merovil-cli " MEROVIL_VERSION, kExitStatus);
    // Created before the commands, so each AddTo below can register --data on its command.
    CDataOption data(parser.Program());

    COptions& stats = parser.AddCommand("stats", "Print the statistics of a contact base");
    data.AddTo(stats);
    CConstraintOptions statsConstraints;
    statsConstraints.AddTo(stats);

    CGenerateOptions generateOptions;
    COptions& generate = parser.AddCommand("generate", "Generate a report of random contacts");
    data.AddTo(generate);
    generateOptions.AddTo(generate);

    CBaseOptions baseOptions;
    COptions& base
        = parser.AddCommand("base", "Write the whole contact base for another program (a Foundry VTT roll table)");
    data.AddTo(base);
    baseOptions.AddTo(base);

    COptions& check = parser.AddCommand("check", "Report what in the data files the loader would not take as written");
    data.AddTo(check);

    // These locals are bound to options and read only after Parse has filled them.
    bool bCopy = false;
    COptions& dataCommand = parser.AddCommand("data", "Show which contact base is used and why");
    data.AddTo(dataCommand);
    dataCommand.AddFlag("--copy", bCopy, "Copy the installed contact base into $XDG_DATA_HOME/merovil for editing");
    std::string strConvert;
    dataCommand.AddOption("--convert", strConvert,
        "Rewrite the contact base in use in one code page: utf-8 or windows-1250 (a .bak keeps each old file)",
        "ENCODING");

    std::string strCampaign;
    bool bForget = false;
    COptions& campaign = parser.AddCommand("campaign", "Show what a campaign file's reports have drawn");
    data.AddTo(campaign);
    campaign.AddArgument("file", strCampaign, "The campaign file", "FILE");
    campaign.AddFlag("--forget", bForget, "Forget every report: the whole contact base may be drawn again");

    std::string strCurve;
    COptions& curve = parser.AddCommand("curve", "Show how a curve spreads the ten levels");
    curve.AddArgument("curve", strCurve, "The curve to show", "START,END,NONLINEARITY");

    try {
        // This runs before Parse, so the error names the unknown word itself.
        CheckCommandName(parser, argc, argv);
        std::string strText;
        // Help and version print to out with status 0; a wrong command line goes to err with
        // status 2.
        switch (parser.Parse(argc, argv, strText)) {
        case COptionParser::Outcome::Parsed: break;
        case COptionParser::Outcome::Help: out << strText; return 0;
        case COptionParser::Outcome::Version: out << strText << '\n'; return 0;
        case COptionParser::Outcome::Wrong:
            err << "merovil-cli: " << CliArguments::Printable(strText) << '\n';
            return 2;
        }

        // The first command that was given wins; each branch builds its command from the parsed
        // values and returns that command's status.
        if (stats.WasGiven()) {
            CStatsCommand command;
            command.m_strData = data.Folder();
            command.m_Constraints = statsConstraints.Constraints();
            return command.Run(out, err);
        }
        if (generate.WasGiven())
            return generateOptions.Command(data.Folder()).Run(out, err);
        if (base.WasGiven())
            return baseOptions.Command(data.Folder()).Run(out, err);
        if (check.WasGiven()) {
            CCheckCommand command;
            command.m_strData = data.Folder();
            return command.Run(out, err);
        }
        if (dataCommand.WasGiven()) {
            CDataCommand command;
            command.m_strData = data.Folder();
            command.m_bCopy = bCopy;
            if (dataCommand.Count("--convert") > 0) {
                // --convert takes the same names as --encoding, through the same parser.
                command.m_bConvertToCp1250 = CliArguments::ParseCp1250(strConvert);
                if (!command.m_bConvertToCp1250)
                    throw CBadArgument("--convert: '" + strConvert + "' is neither utf-8 nor windows-1250");
                // --convert together with --copy is rejected even when the encoding itself is
                // valid.
                if (bCopy)
                    throw CBadArgument("--convert: not together with --copy; copy first, then convert the copy");
            }
            return command.Run(out, err);
        }
        if (campaign.WasGiven()) {
            CCampaignCommand command;
            command.m_strData = data.Folder();
            command.m_strFile = strCampaign;
            command.m_bForget = bForget;
            return command.Run(out, err);
        }
        // Every other command returns above, so this is curve.
        CCurveCommand command;
        command.m_Curve = CurveOrThrow("curve", strCurve);
        return command.Run(out);
    } catch (const CBadArgument& e) {
        err << "merovil-cli: " << CliArguments::Printable(e.what()) << '\n';
        return 2;
    }
}

int RunTo(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // Whatever goes wrong ends here as one line and a status, never as an
    // exception that aborts the program.
    int nExit = 1;
    bool bOutFailed = false;
    try {
        nExit = RunCommand(argc, argv, out, err);
        // Flushing here surfaces buffered write errors before the stream state is checked below.
        out.flush();
    } catch (const std::bad_alloc&) {
        err << "merovil-cli: not enough memory\n";
        return 1;
    } catch (const std::ios_base::failure&) {
        // Only a stream throws these, and only when asked to.
        bOutFailed = true;
    } catch (const std::exception& e) {
        err << "merovil-cli: " << CliArguments::Printable(e.what()) << '\n';
        return 1;
    } catch (...) {
        err << "merovil-cli: unexpected error\n";
        return 1;
    }
    // The stream state is checked after a normal return too, so a command that returned 0 but
    // whose output failed ends with status 1.
    if (bOutFailed || !out) {
        err << "merovil-cli: cannot write the standard output\n";
        return 1;
    }
    return nExit;
}
} // namespace

int CCommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool bOutIsTerminal)
{
    // The terminal stream writes through terminalOutput, which wraps out; it is used only when
    // bOutIsTerminal is true, and out is passed directly otherwise.
    CTerminalOutput terminalOutput(out);
    std::ostream terminal(&terminalOutput);
    return RunTo(argc, argv, bOutIsTerminal ? terminal : out, err);
}
