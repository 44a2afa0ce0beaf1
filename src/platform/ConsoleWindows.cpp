/*
 * Windows console start: arguments are rebuilt as UTF-8 from the wide command line, stdout and
 * stderr switch to binary mode, and terminal checks go through the C runtime.
 */
#include "platform/Console.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace Console
{
std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int nCount = 0;
    wchar_t** ppszWide = ::CommandLineToArgvW(::GetCommandLineW(), &nCount);
    // A failed parse, or a count unlike argc, falls back to argv's ANSI bytes, so the result's
    // length always equals argc.
    if (ppszWide == nullptr || nCount != argc) {
        if (ppszWide != nullptr)
            ::LocalFree(ppszWide);
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < nCount; ++i)
        arguments.push_back(FileSystem::Utf8FromPath(std::filesystem::path(ppszWide[i])));
    ::LocalFree(ppszWide);
    return arguments;
}

void UseBinaryOutput()
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool IsTerminal(std::FILE* pStream)
{
    return ::_isatty(::_fileno(pStream)) != 0;
}
}
