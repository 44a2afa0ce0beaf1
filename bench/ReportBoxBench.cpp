#include "BenchBase.h"
#include "app/ContactGenDlg.h"
#include "qtplatform/ReadOnlyEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{
// The largest report the window can ask for: a base of 32,767 descriptions,
// as many contacts as the field takes, in the window's folder layout.
class CLargestReportWindow final
{
public:
    CLargestReportWindow()
    {
        const ShippedBase& shipped = ShippedBase::Get();
        std::string descriptions = "# generated for benchmarks\r\n";
        for (std::size_t i = 0; i < 32767 && !shipped.records.empty(); ++i)
            descriptions += shipped.records[i % shipped.records.size()];
        std::filesystem::create_directories(m_dir.Path() / "Dane");
        m_dir.Write("Dane/Nazw.frd", shipped.surnames);
        m_dir.Write("Dane/Imiona.frd", shipped.firstNames);
        m_dir.Write("Dane/Opis.frd", descriptions);
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString((m_dir.Path() / "state").string()));
        QDir::setCurrent(QString::fromStdString(m_dir.Path().string()));
        m_pDlg = std::make_unique<CContactGenDlg>();
        m_pDlg->InitDialog();
        m_pDlg->show();
        m_pDlg->findChild<QComboBox*>(QStringLiteral("comboMode"))->setCurrentIndex(2);
        m_pDlg->findChild<QLineEdit*>(QStringLiteral("editLevel"))->setText(QStringLiteral("32767"));
        m_pBox = m_pDlg->findChild<CReadOnlyEdit*>(QStringLiteral("editOutput"));
    }

    // One press of the button until the report shows; the longest time the
    // event loop was held meanwhile, in milliseconds, into nStall. A timer
    // due every millisecond stands for the user's events.
    void Generate(qint64& nStall)
    {
        QElapsedTimer sinceTick;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] { nStall = std::max(nStall, sinceTick.restart()); });
        ticks.start();
        sinceTick.start();
        m_pDlg->findChild<QPushButton*>(QStringLiteral("btnGenerate"))->click();
        nStall = std::max(nStall, sinceTick.elapsed());
    }

    const QString& Text() const { return m_pBox->GetText(); }

private:
    CTempDataDir m_dir;
    std::unique_ptr<CContactGenDlg> m_pDlg;
    CReadOnlyEdit* m_pBox = nullptr;
};

CLargestReportWindow& Window()
{
    static CLargestReportWindow s_window;
    return s_window;
}

// The window's own way: the draw, the report's text and the box, from the
// press of the button until the report shows.
void BM_ShowLargestReport_Ours(benchmark::State& state)
{
    qint64 nStall = 0;
    for (auto _ : state)
        Window().Generate(nStall);
    state.counters["stall_ms"] = static_cast<double>(nStall);
    state.counters["chars"] = static_cast<double>(Window().Text().size());
}
BENCHMARK(BM_ShowLargestReport_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same box given the report's text ready made.
void BM_ShowLargestReport_ReadyText(benchmark::State& state)
{
    const QString text = Window().Text();
    CReadOnlyEdit edit;
    edit.resize(441, 302);
    edit.show();
    for (auto _ : state) {
        edit.SetText(text);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShowLargestReport_ReadyText)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain text box of the same size given the report's text ready made.
void BM_ShowLargestReport_PlainBox(benchmark::State& state)
{
    const QString text = Window().Text();
    QPlainTextEdit edit;
    edit.resize(441, 302);
    edit.show();
    for (auto _ : state) {
        edit.setPlainText(text);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShowLargestReport_PlainBox)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
