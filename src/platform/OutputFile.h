#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// A file that merovil-cli writes its output to: opened, written in pieces,
// then committed. What the path names decides how, so that the result is
// what a shell redirect gives, without its risks:
// - a missing path or a regular file is replaced atomically: the bytes go to
//   a temporary file in the same folder, which takes the target's place only
//   on Commit, with the old file's permission bits (and its owner and group
//   where the process may set them). The target is either the old file or
//   the complete new one;
// - a symbolic link is followed: the file it points to is replaced, the link
//   stays;
// - anything that is not a regular file (a FIFO, a device, /dev/stdout and
//   the other links of /proc) is written directly;
// - a writable regular file in a folder that takes no temporary file is
//   written in place.
// A run that ends without Commit, by Abort, an error or one of the signals
// SIGINT, SIGTERM, SIGHUP and SIGXFSZ (on Windows: Ctrl-C, Ctrl-Break, the
// console closed), leaves no temporary file behind, and a replaced target
// keeps its old content. Windows has no symbolic links in common use and no
// permission bits: a new file there takes its folder's permissions, and a
// read-only file is refused.
//
// Opened to keep what exists, a path that names anything (a dangling link
// too) is refused with EEXIST, and so is one that appears before Commit: the
// new file is linked in under the name only where none is.
class COutputFile final
{
public:
    enum class Existing
    {
        Replace, // as a shell's ">"
        Keep, // never touch a file that is there
    };

    COutputFile() = default;
    ~COutputFile() { Abort(); }
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Each returns false on failure, with the system's reason in GetReason()
    // and its errno in GetError();
    // the file is then abandoned as by Abort.
    bool Open(const std::string& strPath, Existing existing = Existing::Replace);
    bool Write(std::string_view bytes);
    bool Commit();

    // Abandons what was written; a replaced target keeps its old content.
    void Abort();

    const std::string& GetReason() const { return m_strReason; }
    int GetError() const { return m_nError; }

    // Makes Open use a named temporary file even where the file system offers
    // anonymous ones (O_TMPFILE); for tests of the fallback.
    void UseNamedTemporary() { m_bAnonymousAllowed = false; }

private:
    enum class Mode
    {
        Closed,
        Anonymous, // an O_TMPFILE file, linked in on Commit
        Named, // a temporary file with a name, renamed on Commit
        InPlace, // the target itself, truncated on the first write
        Direct // not a regular file: written as it comes
    };

    bool Fail(int nError);
    bool CreateTemporary(const struct stat* pOld);
    bool CreateNamedTemporary();
    bool PutInPlace();

    Mode m_mode = Mode::Closed;
    int m_nFd = -1;
    std::string m_strTarget; // the regular file to replace or write in place
    std::string m_strFolder; // its folder, for the temporary file
    std::string m_strTemporary; // the named temporary file
    std::wstring m_strWideTemporary; // the same in Windows' file names, for its console handler
    bool m_bTruncatePending = false;
    bool m_bAnonymousAllowed = true;
    bool m_bKeepExisting = false;
    std::string m_strReason;
    int m_nError = 0;
};
