#pragma once

#include <iosfwd>

// merovil-cli: parses the arguments and runs one subcommand. Output goes to
// the given streams, so tests can capture it. Returns the exit status: 0 done,
// 1 the data could not be read, 2 bad arguments.
class CCommandLine final
{
public:
    static int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};
