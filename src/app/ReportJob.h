#pragma once

#include "generation/ContactList.h"
#include "qtplatform/ReadOnlyEdit.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CContactGenerator;
class QThread;

// One report made on a thread of its own, so that the window stays
// responsive however large it is: the draw, the report's text and the
// document that shows it. The generator is the job's until it has finished.
class CReportJob final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CReportJob)

public:
    enum class Outcome
    {
        Done,
        NoBase,
        TooLarge, // the report would be longer than the limit; not made
        OutOfMemory,
        Cancelled
    };
    struct Result
    {
        Outcome outcome = Outcome::Cancelled;
        ContactList contacts;
        std::optional<CReadOnlyText> text; // when Done
        std::string strUtf8; // the report as UTF-8, when Done
        std::size_t nReportBytes = 0; // its length, one byte a character
    };

    // nLimit: the longest report made, in characters.
    CReportJob(CContactGenerator& generator, int nCount, std::size_t nLimit, CReadOnlyText text);
    // Stops the thread and waits for it.
    ~CReportJob() override;

    // Runs on the job's thread after the draw (a seam for tests).
    void SetPause(std::function<void()> pause) { m_pause = std::move(pause); }

    void Start();
    // Ends the job soon, at the next block of the report; safe from any thread.
    void Cancel() { m_bCancel = true; }
    bool IsFinished() const { return m_bFinished; }
    // Once Finished has been sent.
    Result TakeResult() { return std::move(m_Result); }

signals:
    // 0 to 100; sent from the job's thread.
    void Progress(int nPercent);
    // On the thread that started the job.
    void Finished();

private:
    void Run();
    void Make();
    void Report(std::size_t nDone, std::size_t nTotal, int nFrom, int nTo);

    CContactGenerator& m_Generator;
    int m_nCount;
    std::size_t m_nLimit;
    Result m_Result;
    CReadOnlyText m_Text;
    std::atomic<bool> m_bCancel { false };
    bool m_bFinished = false;
    int m_nPercent = -1;
    std::function<void()> m_pause;
    std::unique_ptr<QThread> m_pThread;
};
