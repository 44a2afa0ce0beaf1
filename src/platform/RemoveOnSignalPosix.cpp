#include "platform/RemoveOnSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace
{
// Signal numbers stay below this on the systems we build for (Linux: 64).
constexpr int kSignalLimit = 65;
constexpr int kSlots = 64;

// What the handler reads: lock-free atomics, safe in a signal handler.
std::atomic<const char*> g_paths[kSlots];
std::atomic<bool> g_bFolders[kSlots];
static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

std::mutex g_mutex; // the slots' owners and the handlers' installation
int g_nArmed = 0;
struct sigaction g_oldActions[kSignalLimit];
bool g_bInstalled[kSignalLimit];

// A fault raised by an instruction: returning from the handler runs the
// instruction again, which faults again under the old action, with the
// fault's own details for whatever handles it (a sanitizer's report).
bool IsFault(int nSignal, const siginfo_t* pInfo)
{
    const bool bFaultSignal = nSignal == SIGSEGV || nSignal == SIGBUS || nSignal == SIGILL || nSignal == SIGFPE;
#ifdef SI_KERNEL
    return bFaultSignal && pInfo != nullptr && pInfo->si_code > 0 && pInfo->si_code != SI_KERNEL;
#else
    return bFaultSignal && pInfo != nullptr && pInfo->si_code > 0;
#endif
}

extern "C" void RemoveAndEnd(int nSignal, siginfo_t* pInfo, void* /*pContext*/)
{
    const int nError = errno;
    for (const bool bFolders : { false, true })
        for (int i = 0; i < kSlots; ++i) {
            const char* pszPath = g_paths[i].load();
            if (pszPath == nullptr || g_bFolders[i].load() != bFolders)
                continue;
            if (bFolders)
                ::rmdir(pszPath);
            else
                ::unlink(pszPath);
        }
    // Then end as if nothing had caught the signal: it is blocked while this
    // runs, and arrives with the old action once this returns.
    ::sigaction(nSignal, &g_oldActions[nSignal], nullptr);
    if (!IsFault(nSignal, pInfo))
        ::raise(nSignal);
    errno = nError;
}

// Every signal whose default action ends the process; SIGKILL and SIGSTOP
// cannot be caught.
const std::vector<int>& EndingSignals()
{
    static const std::vector<int> s_signals = [] {
        std::vector<int> signals = { SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1,
            SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS };
#ifdef __linux__
        // Elsewhere SIGIO is ignored by default.
        signals.insert(signals.end(), { SIGIO, SIGPWR, SIGSTKFLT });
        for (int nSignal = SIGRTMIN; nSignal <= SIGRTMAX; ++nSignal)
            signals.push_back(nSignal);
#endif
        std::erase_if(signals, [](int nSignal) { return nSignal <= 0 || nSignal >= kSignalLimit; });
        return signals;
    }();
    return s_signals;
}

// The signals a CDefer holds off: all but the faults, which cannot wait.
const sigset_t& DeferredSignals()
{
    static const sigset_t s_set = [] {
        sigset_t set;
        sigemptyset(&set);
        for (const int nSignal : EndingSignals())
            if (nSignal != SIGSEGV && nSignal != SIGBUS && nSignal != SIGILL && nSignal != SIGFPE)
                sigaddset(&set, nSignal);
        return set;
    }();
    return s_set;
}

thread_local int t_nDeferDepth = 0;
thread_local sigset_t t_oldMask;

// With g_mutex held.
void InstallHandlers()
{
    struct sigaction action
    { };
    action.sa_sigaction = &RemoveAndEnd;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    for (const int nSignal : EndingSignals()) {
        struct sigaction& old = g_oldActions[nSignal];
        g_bInstalled[nSignal] = ::sigaction(nSignal, nullptr, &old) == 0
            && ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_IGN)
            && ::sigaction(nSignal, &action, nullptr) == 0;
    }
}

// With g_mutex held.
void RestoreHandlers()
{
    for (const int nSignal : EndingSignals())
        if (g_bInstalled[nSignal])
            ::sigaction(nSignal, &g_oldActions[nSignal], nullptr);
}
} // namespace

CRemoveOnSignal::CDefer::CDefer()
{
    if (t_nDeferDepth++ == 0)
        pthread_sigmask(SIG_BLOCK, &DeferredSignals(), &t_oldMask);
}

CRemoveOnSignal::CDefer::~CDefer()
{
    if (--t_nDeferDepth == 0)
        pthread_sigmask(SIG_SETMASK, &t_oldMask, nullptr);
}

bool CRemoveOnSignal::Add(const std::string& strPath, Kind kind)
{
    const CDefer defer;
    const std::lock_guard lock(g_mutex);
    int nSlot = 0;
    while (nSlot < kSlots && g_paths[nSlot].load() != nullptr)
        ++nSlot;
    if (nSlot == kSlots)
        return false;
    m_paths.push_back(strPath);
    m_slots.push_back(nSlot);
    g_bFolders[nSlot].store(kind == Kind::Folder);
    g_paths[nSlot].store(m_paths.back().c_str());
    if (g_nArmed++ == 0)
        InstallHandlers();
    return true;
}

void CRemoveOnSignal::ReleaseAll()
{
    if (m_slots.empty())
        return;
    const CDefer defer;
    const std::lock_guard lock(g_mutex);
    for (const int nSlot : m_slots) {
        g_paths[nSlot].store(nullptr);
        if (--g_nArmed == 0)
            RestoreHandlers();
    }
    m_slots.clear();
    m_paths.clear();
}
