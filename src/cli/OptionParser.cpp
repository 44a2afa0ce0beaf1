/*
 * Wraps CLI11. COptions binds each option of the program or of one command to a caller's variable
 * on one CLI::App, while COptionParser owns the top App, creates a subcommand App for each command
 * and turns each way parsing can end into an Outcome with its text.
 */
#include "cli/OptionParser.h"

#include <CLI/CLI.hpp>

void COptions::AddOption(const char* pszName, std::string& strValue, const char* pszHelp, const char* pszValueName)
{
    m_App.add_option(pszName, strValue, pszHelp)->type_name(pszValueName);
}

void COptions::AddChoice(const char* pszName, std::string& strValue, const char* pszHelp, const char* pszValueName,
    std::initializer_list<const char*> choices)
{
    // A value that matches a choice in a different letter case passes the check.
    m_App.add_option(pszName, strValue, pszHelp)
        ->type_name(pszValueName)
        ->check(CLI::IsMember(std::vector<const char*>(choices.begin(), choices.end()), CLI::ignore_case));
}

void COptions::AddFlag(const char* pszName, bool& bValue, const char* pszHelp)
{
    m_App.add_flag(pszName, bValue, pszHelp);
}

void COptions::AddArgument(const char* pszName, std::string& strValue, const char* pszHelp, const char* pszValueName)
{
    // A missing argument makes parsing throw, so Parse returns Wrong.
    m_App.add_option(pszName, strValue, pszHelp)->type_name(pszValueName)->required();
}

std::size_t COptions::Count(const char* pszName) const
{
    return m_App.count(pszName);
}

bool COptions::WasGiven() const
{
    // For a subcommand App, parsed() is true only when the arguments named it.
    return m_App.parsed();
}

COptionParser::COptionParser(
    const char* pszDescription, const char* pszProgram, const char* pszVersion, const char* pszFooter)
    : m_pApp(std::make_unique<CLI::App>(pszDescription, pszProgram))
    , m_strFooter(pszFooter)
{
    m_pApp->require_subcommand(1);
    m_pApp->fallthrough();
    m_pApp->footer(m_strFooter);
    // Before any option is added: the commands take these defaults too.
    m_pApp->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    m_pApp->set_version_flag("--version", pszVersion, "Print the version and exit");
    // Created with new, not make_unique, because COptions's constructor is private and only
    // COptionParser is its friend.
    m_pProgram.reset(new COptions(*m_pApp));
}

COptionParser::~COptionParser() = default;

COptions& COptionParser::AddCommand(const char* pszName, const char* pszDescription)
{
    CLI::App* pCommand = m_pApp->add_subcommand(pszName, pszDescription);
    pCommand->footer(m_strFooter);
    m_Commands.emplace_back(new COptions(*pCommand));
    return *m_Commands.back();
}

std::vector<std::string> COptionParser::CommandNames() const
{
    std::vector<std::string> names;
    // The filter accepts every subcommand, so all of them are listed, not only those given.
    for (const CLI::App* pCommand : m_pApp->get_subcommands([](const CLI::App*) { return true; }))
        names.push_back(pCommand->get_name());
    return names;
}

bool COptionParser::IsCommandName(const std::string& strWord) const
{
    for (const CLI::App* pCommand : m_pApp->get_subcommands([](const CLI::App*) { return true; }))
        if (pCommand->check_name(strWord))
            return true;
    return false;
}

COptionParser::Outcome COptionParser::Parse(int argc, const char* const* argv, std::string& strText)
{
    try {
        // The help and version exceptions derive from CLI::ParseError, so they must be caught
        // before it.
        m_pApp->parse(argc, argv);
        return Outcome::Parsed;
    } catch (const CLI::CallForHelp&) {
        strText = m_pApp->help();
        return Outcome::Help;
    } catch (const CLI::CallForAllHelp&) {
        strText = m_pApp->help("", CLI::AppFormatMode::All);
        return Outcome::Help;
    } catch (const CLI::CallForVersion& version) {
        strText = version.what();
        return Outcome::Version;
    } catch (const CLI::ParseError& e) {
        strText = e.what();
        return Outcome::Wrong;
    }
}
