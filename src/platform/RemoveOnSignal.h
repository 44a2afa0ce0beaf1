#pragma once

#include <list>
#include <string>
#include <vector>

// Files and folders that a run makes on its way and must not leave behind
// when a signal ends it: every signal whose default action ends the process
// (on Windows: Ctrl-C, Ctrl-Break, the console closed). The files go first,
// then the folders, which are empty by then if every file in them was added.
// A path is added right after it is made (or before, where nothing else can
// be there) and released once it has its final name, both inside a CDefer,
// so that no signal falls between making and adding, or between renaming and
// releasing. A signal ignored when the first
// path is added (nohup, a background job) stays ignored.
class CRemoveOnSignal final
{
public:
    // Holds the signals off for its lifetime (on Windows: the handler waits);
    // they arrive once the outermost one ends. Per thread.
    class CDefer final
    {
    public:
        CDefer();
        ~CDefer();
        CDefer(const CDefer&) = delete;
        CDefer& operator=(const CDefer&) = delete;
    };

    enum class Kind
    {
        File,
        Folder,
    };

    CRemoveOnSignal() = default;
    ~CRemoveOnSignal() { ReleaseAll(); }
    CRemoveOnSignal(const CRemoveOnSignal&) = delete;
    CRemoveOnSignal& operator=(const CRemoveOnSignal&) = delete;

    // False when too many paths are armed in the process; the path is then
    // not removed on a signal.
    bool Add(const std::string& strPath, Kind kind);
    // Forgets the paths: they stay when a signal comes.
    void ReleaseAll();

private:
    std::list<std::string> m_paths; // the handler reads them: a list never moves its strings
    std::vector<int> m_slots;
};
