#include "cli/CommandLine.h"
#include "platform/Terminal.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        return CCommandLine::Run(argc, argv, std::cout, std::cerr, Terminal::IsTerminal(stdout));
    } catch (...) {
        // Only the error stream itself can get here.
        std::fputs("merovil-cli: unexpected error\n", stderr);
        return 1;
    }
}
