#pragma once

#include "platform/PageMemory.h"

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

// Why a data file could not be read: its path and the system's reason.
struct LoadFailure
{
    std::string strPath;
    std::string strReason;
};

// A data file read whole into memory, and the line rules all three files share:
// a line ends at LF (a CR before it is dropped), Ctrl-Z ends the file, a NUL
// byte ends a line's text, lines are trimmed of the six ASCII white-space
// characters, and blank lines and "#" comments are skipped.
class CDataFile final
{
public:
    // The largest file that is read, so that every count and line number of
    // a file fits in an int.
    static constexpr std::size_t s_nMaxSize = INT_MAX;

    // Reads a regular file (symbolic links followed) into buffer, which holds
    // one spare byte behind the file's bytes (room for a NUL after the last
    // line); bytes is the file's content in it. On failure returns false with
    // the system's reason in strReason; a file above s_nMaxSize, or one that
    // does not fit in memory, is refused without being read.
    static bool ReadAll(
        const std::string& strPath, CPageMemory& buffer, std::string_view& bytes, std::string& strReason);

    // ReadAll that records a failure, path and reason, in failure.
    static bool ReadAll(const std::string& strPath, CPageMemory& buffer, std::string_view& bytes, LoadFailure& failure);

    // The bytes before the first Ctrl-Z.
    static std::string_view UpToEndOfFile(std::string_view bytes);

    // Calls visit(line, nLineNumber) for every content line: trimmed, neither
    // blank nor a comment. Line numbers start at 1 and count every line.
    template <class Visit> static void ForEachContentLine(std::string_view bytes, Visit&& visit)
    {
        const std::string_view text = UpToEndOfFile(bytes);
        // Most files hold no NUL, and then no line needs to be searched for one.
        const bool bNul = text.find('\0') != std::string_view::npos;
        std::size_t nStart = 0;
        int nLineNumber = 0;
        while (nStart < text.size()) {
            std::size_t nEnd = text.find('\n', nStart);
            if (nEnd == std::string_view::npos)
                nEnd = text.size();
            ++nLineNumber;
            const std::string_view rawLine = text.substr(nStart, nEnd - nStart);
            const std::string_view line = bNul ? ContentOf(rawLine) : Trimmed(rawLine);
            if (!line.empty() && line.front() != '#')
                visit(line, nLineNumber);
            nStart = nEnd + 1;
        }
    }

    // A raw line (without its LF) cut at its first NUL and trimmed.
    static std::string_view ContentOf(std::string_view rawLine)
    {
        return Trimmed(rawLine.substr(0, rawLine.find('\0')));
    }

    // Text without the six ASCII white-space characters at either end.
    static std::string_view Trimmed(std::string_view text);
};
