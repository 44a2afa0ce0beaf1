#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The command line's start: its arguments as UTF-8, a standard output that
// passes bytes unchanged, and whether it goes to a terminal.
namespace Console
{
// The arguments as UTF-8 text. On Windows argv holds the ANSI code page's
// rendering, which loses any letter outside it: they come from the wide
// command line instead.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes the standard output and error binary: the reports' CR LF stays CR LF
// and nothing is added (Windows' text mode turns LF into CR LF).
void UseBinaryOutput();

// True when the stream is a terminal (a console on Windows), not a file or a pipe.
bool IsTerminal(std::FILE* pStream);
}
