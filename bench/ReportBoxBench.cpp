#include "BenchBase.h"
#include "generation/ContactGenerator.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"
#include "platform/RandomSource.h"
#include "qtplatform/ReadOnlyEdit.h"

#include <QApplication>
#include <QStringDecoder>

#include <benchmark/benchmark.h>

namespace
{
// The largest report the dialog can ask for, as the report box receives it.
const std::string& LargestReport()
{
    static const std::string s_report = [] {
        CTempDataDir dir;
        WriteBenchBase(dir, 32767);
        CContactGenerator generator;
        std::string report;
        if (generator.LoadBase(dir.Directory())) {
            generator.SetParams(true, {}, {});
            generator.Reseed(1);
            ContactList list;
            generator.Generate(32767, list);
            CReportWriter::AppendReport(list, report);
        }
        return report;
    }();
    return s_report;
}

void BM_DecodeLargestReport(benchmark::State& state)
{
    const std::string& report = LargestReport();
    for (auto _ : state) {
        QStringDecoder decoder("windows-1250");
        QString text = decoder.decode(QByteArrayView(report.data(), static_cast<qsizetype>(report.size())));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(report.size()));
}
BENCHMARK(BM_DecodeLargestReport)->Unit(benchmark::kMillisecond);

void BM_ShowLargestReport(benchmark::State& state)
{
    QStringDecoder decoder("windows-1250");
    const QString text
        = decoder.decode(QByteArrayView(LargestReport().data(), static_cast<qsizetype>(LargestReport().size())));
    CReadOnlyEdit edit;
    edit.resize(441, 302);
    for (auto _ : state) {
        edit.SetText(text);
        edit.SetText(QString());
    }
}
BENCHMARK(BM_ShowLargestReport)->Unit(benchmark::kMillisecond);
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
