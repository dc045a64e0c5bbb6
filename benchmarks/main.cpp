// Runs the workloads and prints their ratios. Each time is the best of its repetitions.

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "benchmarks/workloads.h"

namespace Veltrane {
namespace {

// Gathers one result per workload and variant while the benchmarks run, and prints in Finalize,
// because a ratio needs the times of several finished benchmarks.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the mean, which must
            // not count as measured times.
            if (run.run_type != Run::RT_Iteration) continue;
            // The benchmark's argument is the Variant, so "2" leads to the third slot of the
            // array, the AVX2 build.
            Result& result = results[run.run_name.function_name][std::stoi(run.run_name.args)];
            // PerItem starts as NAN, and fmin returns the other operand when one is NAN. So the
            // first repetition sets the value, and later ones can only lower it.
            result.PerItem = std::fmin(result.PerItem, run.GetAdjustedRealTime() / run.counters.at("items"));
            if (run.counters.contains("scratch")) result.Scratch = run.counters.at("scratch");
        }
    }

    void Finalize() override {
        std::printf("%-52s %7s %7s  %-14s %s\n", "Speed over the plain twin", "SSE2", "AVX2", "goal",
                    "ns per item: plain, SSE2, AVX2");
        for (const Workload& workload : Workloads()) {
            // A benchmark filter may leave workloads out. A variant that did not run keeps its
            // NAN, so its ratio prints as nan.
            if (!workload.Goal || !results.contains(workload.Name)) continue;
            const auto& [plain, sse2, avx2] = results[workload.Name];
            std::printf("%-52s %6.2fx %6.2fx  %-14s %8.2f %8.2f %8.2f\n", workload.Name.c_str(),
                        plain.PerItem / sse2.PerItem, plain.PerItem / avx2.PerItem, workload.Goal, plain.PerItem,
                        sse2.PerItem, avx2.PerItem);
        }

        std::printf("\nTime per item, one workload over another\n");
        for (const auto& [numerator, denominator, goal] : Scalings()) {
            if (!results.contains(numerator) || !results.contains(denominator)) continue;
            const auto &over = results[numerator], &under = results[denominator];
            std::printf("%-52s %6.2fx %6.2fx  %s\n", (std::string(numerator) + " / " + denominator).c_str(),
                        over[Sse2Build].PerItem / under[Sse2Build].PerItem,
                        over[Avx2Build].PerItem / under[Avx2Build].PerItem, goal);
        }

        std::printf("\nBytes of scratch per item\n");
        for (const auto& [name, variants] : results) {
            if (variants[Sse2Build].Scratch > 0)
                std::printf("%-52s %7.1f\n", name.c_str(), variants[Sse2Build].Scratch);
        }
    }

private:
    struct Result {
        double PerItem = NAN, Scratch = 0;
    };
    std::map<std::string, std::array<Result, 3>> results;
};

}  // namespace

const Engine& StartedEngine() {
    static const Engine engine;
    return engine;
}

}  // namespace Veltrane

int main(int argc, char** argv) {
    using namespace Veltrane;
    benchmark::Initialize(&argc, argv);
    StartedEngine().Start();
    // Filling new blocks with a pattern would add to the times of kernels that allocate.
    Memory::Scribble(false);

    const bool avx2 = StartedEngine().Chosen() == Build::Avx2;
    if (!avx2) std::printf("This processor cannot run the AVX2 build.\n");
    for (const Workload& workload : Workloads()) {
        // Both ends of DenseRange are included: with a goal and AVX2 the arguments are 0, 1 and 2,
        // without either just 1. Real time is used because worker threads' CPU time is not the
        // timing thread's.
        benchmark::RegisterBenchmark(workload.Name.c_str(), workload.Run)
            ->DenseRange(workload.Goal ? PlainTwin : Sse2Build, avx2 ? Avx2Build : Sse2Build)
            ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
