#include "BenchBase.h"
#include "Straightforward.h"
#include "generation/ContactGenerator.h"
#include "generation/LevelCurve.h"
#include "generation/ReportStream.h"
#include "generation/ReportWriter.h"
#include "platform/RandomSource.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr std::uint32_t kSeed = 1;

// A generator with a generated base of nDescriptions and the window's
// default options; null when the base cannot be loaded.
std::unique_ptr<CContactGenerator> LoadedGenerator(const CTempDataDir& dir, int nDescriptions)
{
    WriteBenchBase(dir, nDescriptions);
    auto pGenerator = std::make_unique<CContactGenerator>(kSeed);
    if (!pGenerator->LoadBase(dir.Directory()))
        return nullptr;
    pGenerator->SetParams(true, {}, {});
    return pGenerator;
}

// The straightforward generation with the same base, options and seed.
std::string PlainReport(const CContactGenerator& generator, int nCount)
{
    LevelCurve special;
    LevelCurve reliability;
    special.Set(1, 10, 2);
    reliability.Set(1, 10, 2);
    CRandomSource random;
    random.Seed(kSeed);
    return PlainGenerate(generator.GetBase(), special, reliability, true, random, nCount);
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

// Both generations must give the same report, byte for byte, before either is timed.
bool SameReports(CContactGenerator& generator, int nCount)
{
    generator.Reseed(kSeed);
    return OurReport(generator, nCount) == PlainReport(generator, nCount);
}

// A report as the window asks for it: the whole text in one string.
void BM_Generate_Ours(benchmark::State& state)
{
    const int nDescriptions = static_cast<int>(state.range(0));
    const int nCount = static_cast<int>(state.range(1));
    CTempDataDir dir;
    const auto pGenerator = LoadedGenerator(dir, nDescriptions);
    if (!pGenerator || !SameReports(*pGenerator, nCount)) {
        state.SkipWithError("no base, or the two generations disagree");
        return;
    }
    for (auto _ : state) {
        const std::string strReport = OurReport(*pGenerator, nCount);
        benchmark::DoNotOptimize(strReport.data());
    }
    state.SetItemsProcessed(state.iterations() * nCount);
}

// A report as the command line writes it: streamed out block by block (here
// to nowhere), converted to UTF-8.
void BM_Generate_OursStreamed(benchmark::State& state)
{
    const int nDescriptions = static_cast<int>(state.range(0));
    const int nCount = static_cast<int>(state.range(1));
    CTempDataDir dir;
    const auto pGenerator = LoadedGenerator(dir, nDescriptions);
    if (!pGenerator) {
        state.SkipWithError("no base");
        return;
    }
    for (auto _ : state) {
        ContactList list;
        pGenerator->Generate(nCount, list);
        std::size_t nBytes = 0;
        CReportStream out(
            [&nBytes](std::string_view block) {
                nBytes += block.size();
                return true;
            },
            CReportStream::Encoding::Utf8);
        CReportWriter::Write(list, out);
        out.Finish();
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetItemsProcessed(state.iterations() * nCount);
}

// Ordered sets walked to their k-th element, the curve at every attempt.
void BM_Generate_SetPools(benchmark::State& state)
{
    const int nDescriptions = static_cast<int>(state.range(0));
    const int nCount = static_cast<int>(state.range(1));
    CTempDataDir dir;
    const auto pGenerator = LoadedGenerator(dir, nDescriptions);
    if (!pGenerator || !SameReports(*pGenerator, nCount)) {
        state.SkipWithError("no base, or the two generations disagree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainReport(*pGenerator, nCount).data());
    state.SetItemsProcessed(state.iterations() * nCount);
}

// The largest report the dialog allows, from a base of as many descriptions;
// and a small report from a huge base, where the set-up of each generation counts.
BENCHMARK(BM_Generate_Ours)->Args({ 32767, 32767 })->Args({ 1000000, 100 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_OursStreamed)->Args({ 32767, 32767 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_SetPools)->Args({ 32767, 32767 })->Unit(benchmark::kMillisecond);
} // namespace
