#include "BenchBase.h"
#include "PeakMemory.h"
#include "Straightforward.h"
#include "base/ContactBase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>

namespace
{
// One generated base per size, written once for all benchmarks.
const CTempDataDir& Base(int nDescriptions)
{
    static std::map<int, std::unique_ptr<CTempDataDir>> s_bases;
    std::unique_ptr<CTempDataDir>& pDir = s_bases[nDescriptions];
    if (!pDir) {
        pDir = std::make_unique<CTempDataDir>();
        WriteBenchBase(*pDir, nDescriptions);
    }
    return *pDir;
}

double BaseBytes(const CTempDataDir& dir)
{
    double dBytes = 0;
    for (const char* pszFile : { "Nazw.frd", "Imiona.frd", "Opis.frd" })
        dBytes += static_cast<double>(std::filesystem::file_size(dir.Path() / pszFile));
    return dBytes;
}

// Both loaders must give the same tables before either is timed.
bool SameResults(const CTempDataDir& dir)
{
    CContactBase ours;
    PlainBase plain;
    return ours.LoadBase(dir.Directory()) && plain.Load(dir.Directory()) && plain.SameAs(ours);
}

// Runs one load to measure the rise of the peak memory as a share of the
// files' size, then times loads.
template <class Loader> void MeasureLoads(benchmark::State& state, Loader&& load)
{
    const CTempDataDir& dir = Base(static_cast<int>(state.range(0)));
    if (!SameResults(dir)) {
        state.SkipWithError("the two loaders disagree");
        return;
    }
    const double dBytes = BaseBytes(dir);
    CPeakMemory peak;
    peak.Start();
    load(dir);
    if (peak.RiseBytes() >= 0)
        state.counters["peak/files"] = peak.RiseBytes() / dBytes;
    for (auto _ : state)
        load(dir);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dBytes));
}

void BM_Load_Ours(benchmark::State& state)
{
    MeasureLoads(state, [](const CTempDataDir& dir) {
        CContactBase base;
        benchmark::DoNotOptimize(base.LoadBase(dir.Directory()));
    });
}

// std::getline and a heap string per kept line.
void BM_Load_Getline(benchmark::State& state)
{
    MeasureLoads(state, [](const CTempDataDir& dir) {
        PlainBase base;
        benchmark::DoNotOptimize(base.Load(dir.Directory()));
    });
}

BENCHMARK(BM_Load_Ours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Getline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
