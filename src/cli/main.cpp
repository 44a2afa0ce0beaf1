#include "cli/CommandLine.h"
#include "platform/Console.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    try {
        Console::UseBinaryOutput();
        // UTF-8 arguments everywhere: a data folder may be named in any script.
        std::vector<std::string> arguments = Console::Utf8Arguments(argc, argv);
        std::vector<char*> pointers;
        pointers.reserve(arguments.size() + 1);
        for (std::string& strArgument : arguments)
            pointers.push_back(strArgument.data());
        pointers.push_back(nullptr);
        return CCommandLine::Run(
            static_cast<int>(arguments.size()), pointers.data(), std::cout, std::cerr, Console::IsTerminal(stdout));
    } catch (...) {
        // Only the error stream itself can get here.
        std::fputs("merovil-cli: unexpected error\n", stderr);
        return 1;
    }
}
