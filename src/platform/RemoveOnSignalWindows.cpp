#include "platform/RemoveOnSignal.h"

#include "platform/FileSystem.h"

#include <windows.h>

namespace
{
// The console handler runs on a thread of its own; the lock keeps it from
// removing while a path is made, renamed, added or released.
SRWLOCK g_lock = SRWLOCK_INIT;
std::list<std::wstring> g_files;
std::list<std::wstring> g_folders;
thread_local int t_nDeferDepth = 0;

BOOL WINAPI RemoveOnEnd(DWORD /*nEvent*/)
{
    ::AcquireSRWLockExclusive(&g_lock);
    for (const std::wstring& strFile : g_files)
        ::DeleteFileW(strFile.c_str());
    for (const std::wstring& strFolder : g_folders)
        ::RemoveDirectoryW(strFolder.c_str());
    ::ReleaseSRWLockExclusive(&g_lock);
    // Then the next handler, in the end the system's, which ends the process.
    return FALSE;
}

std::wstring Wide(const std::string& strPath)
{
    return FileSystem::PathFromUtf8(strPath).wstring();
}
} // namespace

CRemoveOnSignal::CDefer::CDefer()
{
    // Installed once and for good, before the lock is first taken: the
    // console holds a lock of its own around its handlers, which waits for
    // ours. With nothing to remove the handler only passes the event on.
    static const bool s_bInstalled = ::SetConsoleCtrlHandler(&RemoveOnEnd, TRUE) != FALSE;
    (void)s_bInstalled;
    if (t_nDeferDepth++ == 0)
        ::AcquireSRWLockExclusive(&g_lock);
}

CRemoveOnSignal::CDefer::~CDefer()
{
    if (--t_nDeferDepth == 0)
        ::ReleaseSRWLockExclusive(&g_lock);
}

bool CRemoveOnSignal::Add(const std::string& strPath, Kind kind)
{
    const CDefer defer;
    m_paths.push_back(strPath);
    (kind == Kind::Folder ? g_folders : g_files).push_back(Wide(strPath));
    m_slots.push_back(kind == Kind::Folder ? 1 : 0);
    return true;
}

void CRemoveOnSignal::ReleaseAll()
{
    if (m_slots.empty())
        return;
    const CDefer defer;
    auto slot = m_slots.begin();
    for (const std::string& strPath : m_paths) {
        std::list<std::wstring>& paths = *slot++ == 1 ? g_folders : g_files;
        // One entry of the path, as another owner may have added it too.
        const std::wstring strWide = Wide(strPath);
        for (auto it = paths.begin(); it != paths.end(); ++it)
            if (*it == strWide) {
                paths.erase(it);
                break;
            }
    }
    m_slots.clear();
    m_paths.clear();
}
