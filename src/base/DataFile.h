#pragma once

#include "platform/PageMemory.h"
#include "platform/Scan.h"

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

    // UTF-8's byte order mark, which editors may put before the first line.
    static constexpr std::string_view s_svByteOrderMark = "\xEF\xBB\xBF";

    // Reads a regular file (symbolic links followed) into buffer, which holds
    // one spare byte behind the file's bytes (room for a NUL after the last
    // line); bytes is the file's content in it. On failure returns false with
    // the system's reason in strReason; a file above s_nMaxSize, or one that
    // does not fit in memory, is refused without being read.
    static bool ReadAll(
        const std::string& strPath, CPageMemory& buffer, std::string_view& bytes, std::string& strReason);

    // ReadAll, for a file an editor may be saving right now: when the file's
    // size or modification time changes while it is read, or it is missing
    // (deleted to be written anew), it is read again a few times, over a
    // fraction of a second, before the read is taken or reported as failed
    // ("the file kept changing while it was read").
    static bool ReadSettled(
        const std::string& strPath, CPageMemory& buffer, std::string_view& bytes, std::string& strReason);

    // Copies bytes into buffer as ReadAll would have read them, with the
    // spare byte; false with the reason when they do not fit in memory.
    static bool CopyAll(std::string_view source, CPageMemory& buffer, std::string_view& bytes, std::string& strReason);

    // How a file's bytes are read: as UTF-8 when they start with a byte order
    // mark, or when they are valid UTF-8 holding at least one multi-byte
    // sequence; otherwise as Windows-1250, as every older base is.
    enum class Encoding
    {
        Cp1250,
        Utf8,
        Utf8WithBom
    };
    static Encoding DetectEncoding(std::string_view bytes);

    // A file's bytes, lying at the start of buffer, in the one form the tables
    // hold: Windows-1250. UTF-8 is converted in place, its byte order mark
    // dropped, each character that Windows-1250 lacks (and each malformed
    // byte) written as "?". Returns the converted bytes.
    static std::string_view ToCp1250(CPageMemory& buffer, std::string_view bytes, Encoding encoding);

    // The bytes before the first Ctrl-Z.
    static std::string_view UpToEndOfFile(std::string_view bytes);

    // A file's bytes up to its first Ctrl-Z, looked through once for a NUL:
    // most files hold none, and then no line needs to be searched for one.
    // A file read in several passes makes this once.
    struct Content
    {
        Content(std::string_view bytes); // implicit: any bytes can be read as content
        std::string_view text;
        bool bNul = false;
    };

    // Calls visit(line, nLineNumber) for every content line: trimmed, neither
    // blank nor a comment. Line numbers start at 1 and count every line.
    template <class Visit> static void ForEachContentLine(const Content& content, Visit&& visit)
    {
        const std::string_view text = content.text;
        std::size_t nStart = 0;
        int nLineNumber = 0;
        while (nStart < text.size()) {
            const std::size_t nEnd = FindLineEnd(text, nStart);
            ++nLineNumber;
            const std::string_view rawLine = text.substr(nStart, nEnd - nStart);
            const std::string_view line = content.bNul ? ContentOf(rawLine) : Trimmed(rawLine);
            if (!line.empty() && line.front() != '#')
                visit(line, nLineNumber);
            nStart = nEnd + 1;
        }
    }

    // The position of the first LF at or after nFrom, or text.size().
    static std::size_t FindLineEnd(std::string_view text, std::size_t nFrom)
    {
#ifdef __SSE2__
        // Lines are short, so sixteen bytes at a time inline beat a call to
        // memchr for each line.
        const char* const pText = text.data();
        std::size_t i = nFrom;
        const __m128i lf = _mm_set1_epi8('\n');
        for (; i + 16 <= text.size(); i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pText + i));
            const unsigned nMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
            if (nMask != 0)
                return i + static_cast<std::size_t>(__builtin_ctz(nMask));
        }
        nFrom = i;
#endif
        const std::size_t nEnd = text.find('\n', nFrom);
        return nEnd == std::string_view::npos ? text.size() : nEnd;
    }

    // A raw line (without its LF) cut at its first NUL and trimmed.
    static std::string_view ContentOf(std::string_view rawLine)
    {
        return Trimmed(rawLine.substr(0, rawLine.find('\0')));
    }

    // Text without the six ASCII white-space characters at either end.
    static std::string_view Trimmed(std::string_view text)
    {
        std::size_t nBegin = 0;
        while (nBegin < text.size() && Scan::IsSpace(text[nBegin]))
            ++nBegin;
        std::size_t nEnd = text.size();
        while (nEnd > nBegin && Scan::IsSpace(text[nEnd - 1]))
            --nEnd;
        return text.substr(nBegin, nEnd - nBegin);
    }
};
