#include "BenchBase.h"
#include "PeakMemory.h"
#include "Straightforward.h"
#include "base/ContactBase.h"
#include "base/DataFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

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

// How a file's bytes get into memory the program owns, for the loader to
// keep three quarters of them (the texts' share of the bench base): read
// into fresh pages and the kept bytes moved down in place, as the loader
// does, or mapped and the kept bytes copied out of the mapping into fresh
// pages of their size. The texts cannot stay in the mapping: an editor that
// truncates the file would turn a later read of them into SIGBUS.
constexpr std::size_t s_nKeptOfEach = 3072;
constexpr std::size_t s_nEach = 4096;

void BM_FileBytes_Read(benchmark::State& state)
{
    const std::string strPath = Base(static_cast<int>(state.range(0))).Directory() + "Opis.frd";
    for (auto _ : state) {
        CPageMemory buffer;
        std::string_view bytes;
        std::string strReason;
        if (!CDataFile::ReadAll(strPath, buffer, bytes, strReason)) {
            state.SkipWithError(strReason.c_str());
            return;
        }
        std::size_t nKept = 0;
        for (std::size_t i = 0; i + s_nEach <= bytes.size(); i += s_nEach, nKept += s_nKeptOfEach)
            std::memmove(buffer.Data() + nKept, buffer.Data() + i, s_nKeptOfEach);
        benchmark::DoNotOptimize(buffer.Data()[nKept / 2]);
    }
    const std::size_t nSize = std::filesystem::file_size(strPath);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(nSize));
}

void BM_FileBytes_Mapped(benchmark::State& state)
{
    const std::string strPath = Base(static_cast<int>(state.range(0))).Directory() + "Opis.frd";
    const std::size_t nSize = std::filesystem::file_size(strPath);
    for (auto _ : state) {
        const int nFd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
        void* pMapped
            = ::mmap(nullptr, nSize, PROT_READ, MAP_PRIVATE | (state.range(1) != 0 ? MAP_POPULATE : 0), nFd, 0);
        ::close(nFd);
        if (pMapped == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            return;
        }
        const char* pFile = static_cast<const char*>(pMapped);
        CPageMemory kept;
        if (!kept.Allocate(nSize / s_nEach * s_nKeptOfEach + 1)) {
            state.SkipWithError("out of memory");
            return;
        }
        std::size_t nKept = 0;
        for (std::size_t i = 0; i + s_nEach <= nSize; i += s_nEach, nKept += s_nKeptOfEach)
            std::memcpy(kept.Data() + nKept, pFile + i, s_nKeptOfEach);
        benchmark::DoNotOptimize(kept.Data()[nKept / 2]);
        ::munmap(pMapped, nSize);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(nSize));
}

BENCHMARK(BM_FileBytes_Read)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileBytes_Mapped)->Args({ 1000000, 0 })->Args({ 1000000, 1 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Ours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Getline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
