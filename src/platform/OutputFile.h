#pragma once

#include "platform/RemoveOnSignal.h"

#include <string>
#include <string_view>
#include <sys/types.h>

// A file that merovil-cli writes its output to: opened, written in pieces,
// then committed. What the path names decides how, so that the result is
// what a shell redirect gives, without its risks:
// - a missing path or a regular file is replaced atomically: the bytes go to
//   a temporary file in the same folder, which only its owner may read while
//   it is written and which takes the target's place only on Commit, with
//   the old file's permission bits, owner and group, extended attributes and
//   access control list. The target is either the old file or the complete
//   new one;
// - a regular file that cannot be replaced without losing something is
//   written in place, as ">" writes it: one with several hard links, one
//   whose owner or group the process may not give to a new file, one whose
//   extended attributes or ACL cannot be copied, one that a sticky folder
//   keeps from being renamed over (another user's file in /tmp), one mounted
//   on its own, and a writable file in a folder that takes no new file;
// - a symbolic link is followed: the file it points to is replaced, the link
//   stays;
// - anything that is not a regular file (a FIFO, a device, /dev/stdout and
//   the other links of /proc) is written directly.
// A write beyond the file size limit fails with EFBIG instead of ending the
// process. A run that ends without Commit, by Abort, an error or a signal
// that ends the process (see CRemoveOnSignal), leaves no temporary file
// behind, and a replaced target keeps its old content. Windows has no
// symbolic links in common use, no permission bits and no signals: a new file
// there takes its folder's permissions, a read-only file is refused, and
// Ctrl-C, Ctrl-Break or the console closed remove the temporary file.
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
    bool KeepsWhatTheOldFileHad(const struct stat& old);

    Mode m_mode = Mode::Closed;
    int m_nFd = -1;
    std::string m_strTarget; // the regular file to replace or write in place
    std::string m_strFolder; // its folder, for the temporary file
    std::string m_strTemporary; // the named temporary file
    std::wstring m_strWideTemporary; // the same in Windows' file names, for its console handler
    CRemoveOnSignal m_removal; // the named temporary file
    unsigned m_nFinalMode = 0; // the permission bits the file gets on Commit
    bool m_bTruncatePending = false;
    bool m_bAnonymousAllowed = true;
    bool m_bKeepExisting = false;
    std::string m_strReason;
    int m_nError = 0;
};
