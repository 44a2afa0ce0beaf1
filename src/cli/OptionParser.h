#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace CLI
{
class App;
}

// The options of the program or of one of its commands, each written into
// the variable given when the arguments are parsed.
class COptions final
{
public:
    // "--name VALUE"; pszValueName names the value in the help.
    void AddOption(const char* pszName, std::string& strValue, const char* pszHelp, const char* pszValueName);
    // The same, for a value that must be one of choices, in any letter case.
    void AddChoice(const char* pszName, std::string& strValue, const char* pszHelp, const char* pszValueName,
        std::initializer_list<const char*> choices);
    void AddFlag(const char* pszName, bool& bValue, const char* pszHelp);
    // An argument without a name, which must be given.
    void AddArgument(const char* pszName, std::string& strValue, const char* pszHelp, const char* pszValueName);

    // How often the option was given.
    std::size_t Count(const char* pszName) const;
    // For a command: whether the arguments named it.
    bool WasGiven() const;

private:
    friend class COptionParser;
    explicit COptions(CLI::App& app)
        : m_App(app)
    { }

    CLI::App& m_App;
};

// The command line's parser. It keeps CLI11 out of every other source: its
// header alone takes longer to compile than the rest of the command line.
class COptionParser final
{
public:
    // An option given twice takes its last value, as in most Unix tools;
    // the program's options may follow the command too. pszFooter ends the
    // help of the program and of each command.
    COptionParser(const char* pszDescription, const char* pszProgram, const char* pszVersion, const char* pszFooter);
    ~COptionParser();
    COptionParser(const COptionParser&) = delete;
    COptionParser& operator=(const COptionParser&) = delete;

    COptions& Program() { return *m_pProgram; }
    // Exactly one command must be given.
    COptions& AddCommand(const char* pszName, const char* pszDescription);

    std::vector<std::string> CommandNames() const;
    bool IsCommandName(const std::string& strWord) const;

    enum class Outcome
    {
        Parsed,
        Help, // strText holds the help asked for
        Version, // strText holds the version line
        Wrong // strText says what is wrong
    };
    // argv[0] is the program's name.
    Outcome Parse(int argc, const char* const* argv, std::string& strText);

private:
    std::unique_ptr<CLI::App> m_pApp;
    std::unique_ptr<COptions> m_pProgram;
    std::vector<std::unique_ptr<COptions>> m_Commands;
    std::string m_strFooter;
};
