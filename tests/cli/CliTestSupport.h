/*
 * Runs the command-line program inside the test process. RunCli and RunCliTo build an argv from
 * strings, with the program name first, then call CCommandLine::Run and gather its exit status and
 * standard error into a CliRun. RunCli also captures standard output, while RunCliTo writes it to
 * a stream the caller keeps. ReadFileBytes loads a whole file as raw bytes, and its string
 * overloads take UTF-8 paths through FileSystem::PathFromUtf8. CountLines counts newline
 * characters.
 */
#pragma once

#include "cli/CommandLine.h"
#include "platform/FileSystem.h"
#include "support/TempDataDir.h"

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

// Runs merovil-cli with its standard output going to out.
inline CliRun RunCliTo(std::ostream& out, const std::vector<std::string>& args)
{
    std::vector<std::string> words { "merovil-cli" };
    words.insert(words.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    // The pointers point into words, which outlives the Run call.
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    std::ostringstream err;
    CliRun run;
    // strOut is left empty here, because the text goes to out.
    run.nExit = CCommandLine::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    run.strErr = err.str();
    return run;
}

inline CliRun RunCli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    CliRun run = RunCliTo(out, args);
    run.strOut = out.str();
    return run;
}

// Declared first so that the string overloads above its definition can call it.
inline std::string ReadFileBytes(const std::filesystem::path& path);

// A path in the program's own UTF-8.
inline std::string ReadFileBytes(const std::string& strPath)
{
    return ReadFileBytes(FileSystem::PathFromUtf8(strPath));
}
inline std::string ReadFileBytes(const char* pszPath)
{
    return ReadFileBytes(std::string(pszPath));
}

inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline int CountLines(const std::string& text)
{
    int nLines = 0;
    // Counts '\n' only, so a last line without one is not counted: "a\nb" gives 1.
    for (const char c : text)
        nLines += c == '\n' ? 1 : 0;
    return nLines;
}
