#include "cli/CommandLine.h"

#include "cli/CheckCommand.h"
#include "cli/CliArguments.h"
#include "cli/CurveCommand.h"
#include "cli/DataCommand.h"
#include "cli/GenerateCommand.h"
#include "cli/StatsCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace
{
// A bad value: one line that names the option.
class CBadArgument final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

CliArguments::CurveArgument CurveOrThrow(const std::string& strOption, const std::string& strValue)
{
    const auto curve = CliArguments::ParseCurve(strValue);
    if (!curve)
        throw CBadArgument(strOption + ": '" + strValue
            + "' is not three numbers START,END,NONLIN (use a decimal point, e.g. 1,10,2.5)");
    return *curve;
}
} // namespace

int CCommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app { "Merovil: random contacts for Ferrodome game masters", "merovil-cli" };
    app.require_subcommand(1);

    std::string strData; // empty: the search finds the contact base
    CLI::App* pStats = app.add_subcommand("stats", "Print the statistics of a contact base");
    pStats->add_option("--data", strData, "Data directory (default: found as 'merovil-cli data' shows)");

    std::string strCount = "1";
    std::string strSeed;
    bool bNoChances = false;
    std::string strSpecial = "1,10,2";
    std::string strReliability = "1,10,2";
    std::string strEncoding = "utf-8";
    CLI::App* pGenerate = app.add_subcommand("generate", "Generate a report of random contacts");
    pGenerate->add_option("--data", strData, "Data directory (default: found as 'merovil-cli data' shows)");
    pGenerate->add_option("--count", strCount, "Number of contacts (default: 1)");
    pGenerate->add_option("--seed", strSeed, "Random seed 0..4294967295 (default: the clock)");
    pGenerate->add_flag("--no-chances", bNoChances, "Ignore the descriptions' chances");
    pGenerate->add_option("--special", strSpecial, "Special-ability curve START,END,NONLIN (default: 1,10,2)");
    pGenerate->add_option("--reliability", strReliability, "Reliability curve START,END,NONLIN (default: 1,10,2)");
    pGenerate->add_option("--encoding", strEncoding, "Output encoding: utf-8 (default) or cp1250")
        ->check(CLI::IsMember({ "utf-8", "cp1250" }));
    std::string strFormat = "text";
    std::string strOutput;
    pGenerate->add_option("--format", strFormat, "Output format: text (default, the report), markdown, json or csv")
        ->check(CLI::IsMember({ "text", "markdown", "json", "csv" }));
    pGenerate->add_option("--output", strOutput, "Write to FILE instead of the standard output");

    CLI::App* pCheck
        = app.add_subcommand("check", "Report what in the data files the loader would not take as written");
    pCheck->add_option("--data", strData, "Data directory (default: found as 'merovil-cli data' shows)");

    std::string strCurve;
    CLI::App* pCurve = app.add_subcommand("curve", "Show how a curve spreads the ten levels");
    pCurve->add_option("curve", strCurve, "START,END,NONLIN")->required();

    bool bCopy = false;
    CLI::App* pData = app.add_subcommand("data", "Show which contact base is used and why");
    pData->add_option("--data", strData, "Data directory (default: found as 'merovil-cli data' shows)");
    pData->add_flag("--copy", bCopy, "Copy the installed contact base into $XDG_DATA_HOME/merovil for editing");

    try {
        // CLI11 would only say that a subcommand is required.
        const auto subcommands = app.get_subcommands([](const CLI::App*) { return true; });
        if (argc > 1 && argv[1][0] != '-'
            && std::none_of(subcommands.begin(), subcommands.end(),
                [&](const CLI::App* pCommand) { return pCommand->check_name(argv[1]); }))
            throw CBadArgument(
                std::string("'") + argv[1] + "' is not a command: use stats, generate, curve, check or data");
        // CLI11 takes argv[0] as the program name.
        app.parse(argc, argv);

        if (pData->parsed()) {
            CDataCommand command;
            command.m_strData = strData;
            command.m_bCopy = bCopy;
            return command.Run(out, err);
        }

        if (pStats->parsed()) {
            CStatsCommand command;
            command.m_strData = strData;
            return command.Run(out, err);
        }
        if (pGenerate->parsed()) {
            CGenerateCommand command;
            command.m_strData = strData;
            const auto nCount = CliArguments::ParseInt(strCount);
            if (!nCount)
                throw CBadArgument("--count: '" + strCount + "' is not an integer");
            command.m_nCount = *nCount;
            if (!strSeed.empty() || pGenerate->count("--seed") > 0) {
                command.m_nSeed = CliArguments::ParseSeed(strSeed);
                if (!command.m_nSeed)
                    throw CBadArgument("--seed: '" + strSeed + "' is not a whole number from 0 to 4294967295");
            }
            command.m_bUseChances = !bNoChances;
            command.m_Special = CurveOrThrow("--special", strSpecial);
            command.m_Reliability = CurveOrThrow("--reliability", strReliability);
            command.m_bCp1250 = strEncoding == "cp1250";
            command.m_format = strFormat == "markdown" ? CGenerateCommand::Format::Markdown
                : strFormat == "json"                  ? CGenerateCommand::Format::Json
                : strFormat == "csv"                   ? CGenerateCommand::Format::Csv
                                                       : CGenerateCommand::Format::Text;
            if (command.m_bCp1250 && command.m_format != CGenerateCommand::Format::Text)
                throw CBadArgument(
                    "--encoding: only the text format can be written in cp1250; " + strFormat + " is always UTF-8");
            if (pGenerate->count("--output") > 0 && strOutput.empty())
                throw CBadArgument("--output: the file name is empty");
            command.m_strOutput = strOutput;
            return command.Run(out, err);
        }
        if (pCheck->parsed()) {
            CCheckCommand command;
            command.m_strData = strData;
            return command.Run(out, err);
        }
        CCurveCommand command;
        command.m_Curve = CurveOrThrow("curve", strCurve);
        return command.Run(out);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "merovil-cli: " << e.what() << '\n';
        return 2;
    } catch (const CBadArgument& e) {
        err << "merovil-cli: " << e.what() << '\n';
        return 2;
    }
}
