/*
 * Asks the C runtime whether the stream's file descriptor refers to a terminal.
 */
#include "platform/Terminal.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

bool Terminal::IsTerminal(std::FILE* pStream)
{
#if defined(_WIN32)
    return _isatty(_fileno(pStream)) != 0;
#else
    return isatty(fileno(pStream)) != 0;
#endif
}
