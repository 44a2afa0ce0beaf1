#include "app/ReportJob.h"

#include "generation/ContactGenerator.h"
#include "generation/ReportStream.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"

#include <QThread>

#include <algorithm>
#include <new>
#include <string>

CReportJob::CReportJob(CContactGenerator& generator, int nCount, std::size_t nLimit, CReadOnlyText text)
    : m_Generator(generator)
    , m_nCount(nCount)
    , m_nLimit(nLimit)
    , m_Text(std::move(text))
{ }

CReportJob::~CReportJob()
{
    if (m_pThread) {
        Cancel();
        m_pThread->wait();
    }
}

void CReportJob::Start()
{
    m_pThread.reset(QThread::create([this] { Run(); }));
    connect(m_pThread.get(), &QThread::finished, this, [this] {
        m_bFinished = true;
        emit Finished();
    });
    m_pThread->start();
}

void CReportJob::Run()
{
    try {
        Make();
    } catch (const std::bad_alloc&) {
        // What was made so far goes, so that the window has its memory back.
        m_Result = Result();
        m_Result.outcome = Outcome::OutOfMemory;
        [[maybe_unused]] const CReadOnlyText discarded(std::move(m_Text));
    }
}

void CReportJob::Report(std::size_t nDone, std::size_t nTotal, int nFrom, int nTo)
{
    const int nPercent = nFrom
        + static_cast<int>(static_cast<double>(nTo - nFrom) * static_cast<double>(nDone)
            / static_cast<double>(std::max<std::size_t>(nTotal, 1)));
    if (nPercent != m_nPercent) {
        m_nPercent = nPercent;
        emit Progress(nPercent);
    }
}

void CReportJob::Make()
{
    Result& result = m_Result;
    if (!m_Generator.Generate(m_nCount, result.contacts)) {
        result.outcome = Outcome::NoBase;
        return;
    }
    if (m_pause)
        m_pause();
    // Measured before it is made: a report too long to show is not made at all.
    const std::size_t nBytes = CReportWriter::ReportSize(result.contacts);
    result.nReportBytes = nBytes;
    if (nBytes > m_nLimit) {
        result.outcome = Outcome::TooLarge;
        result.contacts = ContactList();
        return;
    }
    if (m_bCancel)
        return;
    // Each block decoded straight into the text and what the box shows, and
    // into the UTF-8 that the history keeps (Polish text: a few letters in
    // a hundred take two bytes).
    m_Text.Reserve(static_cast<qsizetype>(nBytes));
    std::string& strUtf8 = result.strUtf8;
    strUtf8.reserve(nBytes + nBytes / 8 + 3 * CReportStream::s_nBlockSize);
    std::size_t nDone = 0;
    CReportStream stream(
        [&](std::string_view block) {
            if (m_bCancel)
                return false;
            m_Text.AppendCp1250(block);
            const std::size_t nUtf8 = strUtf8.size();
            strUtf8.resize(nUtf8 + 3 * block.size());
            strUtf8.resize(nUtf8 + CodePage::WriteCp1250AsUtf8(block, strUtf8.data() + nUtf8));
            nDone += block.size();
            Report(nDone, nBytes, 0, 40);
            return true;
        },
        CReportStream::Encoding::Cp1250);
    CReportWriter::Write(result.contacts, stream);
    if (!stream.Finish() || m_bCancel)
        return;
    m_Text.Finish();
    Report(1, 1, 0, 90);
    if (m_bCancel)
        return;
    result.text.emplace(std::move(m_Text));
    result.outcome = Outcome::Done;
    Report(1, 1, 0, 100);
}
