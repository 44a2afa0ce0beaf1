#pragma once

#include <iosfwd>

// merovil-cli: parses the arguments and runs one subcommand. Output goes to
// the given streams, so tests can capture it. Returns the exit status, the
// same for every subcommand: 0 success; 1 the data cannot be read or the
// output (out included) cannot be written, or check found something; 2 the
// command line is wrong. No exception leaves it: each ends as one line on err.
// When out is a terminal, control characters in what it prints are escaped.
class CCommandLine final
{
public:
    static int Run(
        int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool bOutIsTerminal = false);
};
