#include "cli/CommandLine.h"

#include <iostream>

int main(int argc, char** argv)
{
    return CCommandLine::Run(argc, argv, std::cout, std::cerr);
}
