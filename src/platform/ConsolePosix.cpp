/*
 * POSIX console start: arguments pass through unchanged, output needs no binary mode, isatty
 * detects terminals.
 */
#include "platform/Console.h"

#include <unistd.h>

namespace Console
{
std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryOutput() { }

bool IsTerminal(std::FILE* pStream)
{
    return isatty(fileno(pStream)) != 0;
}
}
