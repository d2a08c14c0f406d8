// The batch runner end to end: a 10-particle scenario over 10^5 frames, output to /dev/null, with
// every frame printed and, as the reference, with the printing left out (--every beyond the end).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int FRAMES = 100000;

std::string WriteScenario() {
    std::string path = "/tmp/astrelon-batch-bench-scenario.txt";
    std::ofstream file(path);
    file << "# ten particles on a loose ring\nset OutputInterval 0.001\n";
    for (int k = 0; k < 10; ++k) {
        file << "particle " << 300 + 17 * (k % 5) * (k % 2 ? 1 : -1) + 40 * k << ' ' << 200 + 23 * k
             << ' ' << (k % 3) - 1 << ' ' << (k % 4) - 2 << " 1e6\n";
    }
    return path;
}

void RunBatch(benchmark::State& state, const char* extra) {
    std::string command = std::string(ASTRELON_BATCH_PROGRAM) + " " + WriteScenario() +
                          " --max-frames " + std::to_string(FRAMES) + extra +
                          " >/dev/null 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("astrelon-batch failed");
            break;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(FRAMES, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BatchEveryFramePrinted(benchmark::State& state) {
    RunBatch(state, "");
}
void BM_BatchNoFramePrinted(benchmark::State& state) {
    RunBatch(state, " --every 1000000");
}

} // namespace

BENCHMARK(BM_BatchNoFramePrinted)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchEveryFramePrinted)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
