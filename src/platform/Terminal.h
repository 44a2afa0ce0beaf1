#pragma once

#include <cstdio>

namespace Terminal
{
// True when the stream is a terminal (a console on Windows), not a file or a pipe.
bool IsTerminal(std::FILE* pStream);
}
