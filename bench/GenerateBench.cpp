#include "BenchBase.h"
#include "generation/ContactGenerator.h"
#include "platform/RandomSource.h"

#include <benchmark/benchmark.h>

namespace
{
void GenerateFromBase(benchmark::State& state, int nDescriptions, int nCount)
{
    CTempDataDir dir;
    WriteBenchBase(dir, nDescriptions);
    CContactGenerator generator;
    if (generator.LoadBase(dir.Directory().c_str()) != 0) {
        state.SkipWithError("cannot load the generated base");
        return;
    }
    generator.SetParams(1, 1, 10, 2, 1, 10, 2);
    generator.Reseed(1);
    for (auto _ : state) {
        std::string report;
        generator.Generate(nCount, report);
        benchmark::DoNotOptimize(report.data());
    }
    state.SetItemsProcessed(state.iterations() * nCount);
}

// The largest report the dialog allows from a base of 32,767 descriptions.
void BM_Generate32767From32767(benchmark::State& state)
{
    GenerateFromBase(state, 32767, 32767);
}
BENCHMARK(BM_Generate32767From32767)->Unit(benchmark::kMillisecond);

// A small report from a huge base: the per-generation set-up dominates.
void BM_Generate100From1000000(benchmark::State& state)
{
    GenerateFromBase(state, 1000000, 100);
}
BENCHMARK(BM_Generate100From1000000)->Unit(benchmark::kMillisecond);
} // namespace
