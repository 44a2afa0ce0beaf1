#include "BenchBase.h"
#include "Straightforward.h"
#include "generation/ContactGenerator.h"
#include "generation/LevelCurve.h"
#include "generation/ReportStream.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"
#include "platform/RandomSource.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace
{
constexpr std::uint32_t kSeed = 1;

// A generator with a bench base of nDescriptions and the window's default
// options, made once per size for all benchmarks; null when the base cannot
// be loaded.
CContactGenerator* LoadedGenerator(int nDescriptions)
{
    static std::map<int, std::unique_ptr<CContactGenerator>> s_generators;
    std::unique_ptr<CContactGenerator>& pGenerator = s_generators[nDescriptions];
    if (!pGenerator) {
        CTempDataDir dir;
        WriteBenchBase(dir, nDescriptions);
        pGenerator = std::make_unique<CContactGenerator>(kSeed);
        if (!pGenerator->LoadBase(dir.Directory()))
            return nullptr;
        pGenerator->SetParams(true, {}, {});
    }
    return pGenerator.get();
}

// The report as the window makes it: the whole text in one string.
std::string OurReport(CContactGenerator& generator, int nCount)
{
    ContactList list;
    std::string strReport;
    generator.Generate(nCount, list);
    CReportWriter::AppendReport(list, strReport);
    return strReport;
}

// The report as the command line writes it: streamed block by block to sink,
// converted to UTF-8.
template <class Sink> void OurStream(CContactGenerator& generator, int nCount, Sink&& sink)
{
    ContactList list;
    generator.Generate(nCount, list);
    CReportStream out(
        [&sink](std::string_view block) {
            sink(block);
            return true;
        },
        CReportStream::Encoding::Utf8);
    CReportWriter::Write(list, out);
    out.Finish();
}

// The straightforward generation with the same base, options and seed.
void PlainReport(const CContactGenerator& generator, int nCount, PlainPools pools, bool bUtf8, const PlainSink& sink)
{
    LevelCurve special;
    LevelCurve reliability;
    special.Set(CurveValues());
    reliability.Set(CurveValues());
    CRandomSource random;
    random.Seed(kSeed);
    PlainGenerate(generator.GetBase(), special, reliability, true, random, nCount, pools, bUtf8, sink);
}

// Ours and the straightforward generation must give the same report, byte
// for byte, whole and streamed, before either is timed.
bool SameReports(CContactGenerator& generator, int nCount, PlainPools pools)
{
    generator.Reseed(kSeed);
    const std::string strOurs = OurReport(generator, nCount);
    std::string strOursUtf8;
    generator.Reseed(kSeed);
    OurStream(generator, nCount, [&](std::string_view block) { strOursUtf8 += block; });
    std::string strPlain;
    PlainReport(generator, nCount, pools, false, [&](std::string_view block) { strPlain += block; });
    std::string strPlainUtf8;
    PlainReport(generator, nCount, pools, true, [&](std::string_view block) { strPlainUtf8 += block; });
    return !strOurs.empty() && strOurs == strPlain && strOursUtf8 == strPlainUtf8;
}

CContactGenerator* CheckedGenerator(benchmark::State& state, PlainPools pools)
{
    CContactGenerator* pGenerator = LoadedGenerator(static_cast<int>(state.range(0)));
    if (!pGenerator || !SameReports(*pGenerator, static_cast<int>(state.range(1)), pools)) {
        state.SkipWithError("no base, or the two generations disagree");
        return nullptr;
    }
    return pGenerator;
}

void BM_Generate_Ours(benchmark::State& state)
{
    CContactGenerator* pGenerator = CheckedGenerator(state, PlainPools::Fenwick);
    if (!pGenerator)
        return;
    const int nCount = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const std::string strReport = OurReport(*pGenerator, nCount);
        benchmark::DoNotOptimize(strReport.data());
    }
    state.SetItemsProcessed(state.iterations() * nCount);
}

// Streamed to nowhere: what is counted is the bytes.
void BM_GenerateStreamed_Ours(benchmark::State& state)
{
    CContactGenerator* pGenerator = CheckedGenerator(state, PlainPools::Fenwick);
    if (!pGenerator)
        return;
    const int nCount = static_cast<int>(state.range(1));
    for (auto _ : state) {
        std::size_t nBytes = 0;
        OurStream(*pGenerator, nCount, [&nBytes](std::string_view block) { nBytes += block.size(); });
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetItemsProcessed(state.iterations() * nCount);
}

template <PlainPools pools, bool bUtf8> void MeasurePlain(benchmark::State& state)
{
    CContactGenerator* pGenerator = CheckedGenerator(state, pools);
    if (!pGenerator)
        return;
    const int nCount = static_cast<int>(state.range(1));
    for (auto _ : state) {
        if (bUtf8) {
            std::size_t nBytes = 0;
            PlainReport(
                *pGenerator, nCount, pools, true, [&nBytes](std::string_view block) { nBytes += block.size(); });
            benchmark::DoNotOptimize(nBytes);
        } else {
            std::string strReport;
            PlainReport(
                *pGenerator, nCount, pools, false, [&strReport](std::string_view block) { strReport += block; });
            benchmark::DoNotOptimize(strReport.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * nCount);
}

void BM_Generate_VectorPools(benchmark::State& state)
{
    MeasurePlain<PlainPools::Vector, false>(state);
}
void BM_Generate_FenwickPools(benchmark::State& state)
{
    MeasurePlain<PlainPools::Fenwick, false>(state);
}
void BM_GenerateStreamed_VectorPools(benchmark::State& state)
{
    MeasurePlain<PlainPools::Vector, true>(state);
}
void BM_GenerateStreamed_FenwickPools(benchmark::State& state)
{
    MeasurePlain<PlainPools::Fenwick, true>(state);
}

// The conversion of the command line's report alone.
const std::string& LargestReport()
{
    static const std::string s_report = [] {
        CContactGenerator* pGenerator = LoadedGenerator(32767);
        if (pGenerator == nullptr)
            return std::string();
        pGenerator->Reseed(kSeed);
        return OurReport(*pGenerator, 32767);
    }();
    return s_report;
}

void BM_Utf8_Ours(benchmark::State& state)
{
    const std::string& report = LargestReport();
    std::string strPlain;
    PlainAppendUtf8(report, strPlain);
    if (report.empty() || CodePage::Cp1250ToUtf8(report) != strPlain) {
        state.SkipWithError("no report, or the two conversions disagree");
        return;
    }
    // Block by block, as the stream converts, into room for one block.
    constexpr std::size_t nBlock = CReportStream::s_nBlockSize;
    std::unique_ptr<char[]> pOut(new char[3 * nBlock]);
    for (auto _ : state)
        for (std::size_t nAt = 0; nAt < report.size(); nAt += nBlock)
            benchmark::DoNotOptimize(
                CodePage::WriteCp1250AsUtf8(std::string_view(report).substr(nAt, nBlock), pOut.get()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(report.size()));
}

void BM_Utf8_ByteByByte(benchmark::State& state)
{
    const std::string& report = LargestReport();
    constexpr std::size_t nBlock = CReportStream::s_nBlockSize;
    std::string strOut;
    strOut.reserve(3 * nBlock);
    for (auto _ : state)
        for (std::size_t nAt = 0; nAt < report.size(); nAt += nBlock) {
            strOut.clear();
            PlainAppendUtf8(std::string_view(report).substr(nAt, nBlock), strOut);
            benchmark::DoNotOptimize(strOut.data());
        }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(report.size()));
}
BENCHMARK(BM_Utf8_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8_ByteByByte)->Unit(benchmark::kMillisecond);

// The largest report the dialog allows, from a base of as many descriptions;
// a million streamed from a million, as the command line may be asked (the
// vector pools' erasing would take minutes there); and a small report from a
// huge base, where the set-up of each generation counts.
BENCHMARK(BM_Generate_Ours)->Args({ 32767, 32767 })->Args({ 1000000, 100 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_VectorPools)->Args({ 32767, 32767 })->Args({ 1000000, 100 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_FenwickPools)->Args({ 32767, 32767 })->Args({ 1000000, 100 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateStreamed_Ours)->Args({ 32767, 32767 })->Args({ 1000000, 1000000 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateStreamed_VectorPools)->Args({ 32767, 32767 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateStreamed_FenwickPools)
    ->Args({ 32767, 32767 })
    ->Args({ 1000000, 1000000 })
    ->Unit(benchmark::kMillisecond);
} // namespace
