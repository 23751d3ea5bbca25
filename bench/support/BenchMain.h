#pragma once
// The main of every benchmark program. Unless the command line says otherwise, each case runs five
// repetitions, the repetitions of all cases in random interleaved order, and only their aggregates
// (mean, median, deviation) are reported. A case measured beside the raw library (the engine's
// physics step beside raw Bullet's) then shares the same stretch of machine time with its pair, so a
// drift of the machine between the two halves of a run no longer decides their ratio.
// `make bench-compare` reads the medians and prints the engine ÷ raw table.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace hole_bench {

inline int RunBenchmarks(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    const auto given = [&](std::string_view flag) {
        for (const std::string& a : arguments) {
            if (a.rfind(flag, 0) == 0) return true;
        }
        return false;
    };
    if (!given("--benchmark_repetitions")) arguments.push_back("--benchmark_repetitions=5");
    if (!given("--benchmark_enable_random_interleaving"))
        arguments.push_back("--benchmark_enable_random_interleaving=true");
    if (!given("--benchmark_report_aggregates_only") && !given("--benchmark_display_aggregates_only"))
        arguments.push_back("--benchmark_report_aggregates_only=true");
    std::vector<char*> pointers;
    for (std::string& a : arguments) pointers.push_back(a.data());
    int count = static_cast<int>(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    if (benchmark::ReportUnrecognizedArguments(count, pointers.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace hole_bench

#define HOLE_BENCHMARK_MAIN()                         \
    int main(int argc, char** argv) {                 \
        return hole_bench::RunBenchmarks(argc, argv); \
    }
