#include "BenchBase.h"
#include "generation/ContactGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace
{
const CTempDataDir& Base100k()
{
    static const CTempDataDir s_dir;
    static const bool s_bWritten = (WriteBenchBase(s_dir, 100000), true);
    (void)s_bWritten;
    return s_dir;
}

std::int64_t BaseBytes(const CTempDataDir& dir)
{
    std::int64_t nBytes = 0;
    for (const char* pszFile : { "Nazw.frd", "Imiona.frd", "Opis.frd" })
        nBytes += static_cast<std::int64_t>(std::filesystem::file_size(dir.Path() / pszFile));
    return nBytes;
}

// LoadBase of 100,000 descriptions with names and surnames.
void BM_LoadBase(benchmark::State& state)
{
    const CTempDataDir& dir = Base100k();
    CContactGenerator generator;
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.LoadBase(dir.Directory().c_str()));
    state.SetBytesProcessed(state.iterations() * BaseBytes(dir));
}
BENCHMARK(BM_LoadBase)->Unit(benchmark::kMillisecond);

// The floor to compare with: the same files read line by line, nothing kept.
void BM_PlainLineRead(benchmark::State& state)
{
    const CTempDataDir& dir = Base100k();
    for (auto _ : state) {
        std::size_t nLines = 0;
        for (const char* pszFile : { "Nazw.frd", "Imiona.frd", "Opis.frd" }) {
            std::ifstream file(dir.Path() / pszFile, std::ios::binary);
            std::string line;
            while (std::getline(file, line))
                ++nLines;
        }
        benchmark::DoNotOptimize(nLines);
    }
    state.SetBytesProcessed(state.iterations() * BaseBytes(dir));
}
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);
} // namespace
