#pragma once

#include "cli/CommandLine.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// What one run of merovil-cli printed and returned.
struct CliRun
{
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

inline CliRun RunCli(std::initializer_list<std::string> args)
{
    std::vector<std::string> words { "merovil-cli" };
    words.insert(words.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.nExit = CCommandLine::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    run.strOut = out.str();
    run.strErr = err.str();
    return run;
}

inline std::string DataDir(const char* pszName)
{
    return std::string(MEROVIL_TEST_DATA) + "/" + pszName;
}

// A fresh directory that is removed with everything in it.
class CTempDir final
{
public:
    CTempDir()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path()
            / ("merovil-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempDir()
    {
        std::error_code error;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(m_path, error);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The directory as LoadBase wants it: with a trailing separator.
    std::string Dir() const { return m_path.string() + "/"; }

    void Write(const std::string& strName, const std::string& bytes) const
    {
        std::ofstream file(m_path / strName, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline int CountLines(const std::string& text)
{
    int nLines = 0;
    for (const char c : text)
        nLines += c == '\n' ? 1 : 0;
    return nLines;
}
