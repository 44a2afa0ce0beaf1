#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
// The console's table, then how many times the CPU time of ours each
// straightforward counterpart takes. Benchmarks pair up by name:
// BM_<work>_Ours<...>/<args> against BM_<work>_<other>/<args>. CPU time,
// because the machines these run on are shared.
class CRatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark.
            const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !bMedian))
                continue;
            const std::string strName = run.run_name.function_name + "/" + run.run_name.args;
            if (bMedian || m_dCpuTime.count(strName) == 0)
                m_dCpuTime[strName] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [strOurs, dOurs] : m_dCpuTime) {
            const std::size_t nOurs = strOurs.find("_Ours");
            if (nOurs == std::string::npos || dOurs <= 0)
                continue;
            const std::string strWork = strOurs.substr(0, nOurs + 1);
            const std::string strArgs = strOurs.substr(strOurs.find('/'));
            for (const auto& [strOther, dOther] : m_dCpuTime)
                if (strOther.starts_with(strWork) && strOther.ends_with(strArgs)
                    && strOther.find("_Ours") == std::string::npos)
                    std::printf(
                        "%s takes %.1fx the CPU time of %s\n", strOther.c_str(), dOther / dOurs, strOurs.c_str());
        }
    }

private:
    std::map<std::string, double> m_dCpuTime;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
