// The batch runner's printing at N = 10: a run of 10^5 frames (ten particles on a loose ring, a
// frame every 0.001) with every frame's rows written and without them, as whole processes to
// /dev/null and, for a ratio a busy machine does not blur, in pairs in this process with the
// runner's own CSV code writing to /dev/null (and printf's rows as the runner wrote them before);
// and one row through printf's "%.17g" against one through the runner's formatter.
#include "bench/ratio_reporter.h"
#include "integrator/display_snapshot.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/run_progress.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tools/batch/csv_output.h"
#include "tools/batch/csv_rows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int FRAMES = 100000;
constexpr int PARTICLES = 10;
// The medians of BM_PrintingPairs's ratios, for the summary: the runner's rows, and the rows as
// printf wrote them before, each against the run without printing.
double pairedRatio = 0.0;
double pairedPrintfRatio = 0.0;

struct RingParticle {
    int x, y;
    double vx, vy;
};
RingParticle RingParticleAt(int k) {
    return {300 + 17 * (k % 5) * (k % 2 ? 1 : -1) + 40 * k, 200 + 23 * k,
            static_cast<double>((k % 3) - 1), static_cast<double>((k % 4) - 2)};
}

std::string WriteScenario() {
    std::string path = "/tmp/astrelon-batch-bench-scenario.txt";
    std::ofstream file(path);
    file << "# ten particles on a loose ring\nset OutputInterval 0.001\n";
    for (int k = 0; k < PARTICLES; ++k) {
        RingParticle p = RingParticleAt(k);
        file << "particle " << p.x << ' ' << p.y << ' ' << p.vx << ' ' << p.vy << " 1e6\n";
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

// The same ring in this process, as the runner loads it (the scenario leaves the other settings
// at their defaults, as this process has them).
void PlaceRing() {
    FreeParticleList();
    SimulationSettings.OutputInterval = 0.001;
    SimulationSettings.ParticleTarget = PARTICLES;
    for (int k = 0; k < PARTICLES; ++k) {
        RingParticle p = RingParticleAt(k);
        CreateGivenParticleRecord(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y),
                                  SpriteEntry{}, 1e6, p.vx, p.vy);
    }
}

enum class Printing { NONE, FORMATTER, PRINTF };

// The frame step of the runner: predicted, copied out of the snapshot, and written as rows by
// the runner's formatter or by printf's "%.17g" to a stream with a 64 KiB buffer, as the runner
// wrote them before; the run stops after FRAMES frames as --max-frames stops it.
std::vector<double> framePositions;
long long framesDone = 0;
Printing printing = Printing::NONE;
std::unique_ptr<CsvOutputRecord> csvOutput = std::make_unique<CsvOutputRecord>();
std::FILE* printfStream = nullptr;

void BenchFrame() {
    PredictFrame();
    framePositions.resize(3 * static_cast<size_t>(RunParticleCount()));
    CopySnapshotPositions(RunParticleCount(), framePositions.data());
    if (printing == Printing::FORMATTER) {
        char label[CSV_LABEL_MAX];
        char* end = AppendFrameLabel(label, framesDone);
        WriteCsvFrame(*csvOutput, std::string_view(label, static_cast<size_t>(end - label)),
                      RunOutputTime(), framePositions.data(), RunParticleCount());
    } else if (printing == Printing::PRINTF) {
        std::string label = std::to_string(framesDone);
        for (int j = 0; j < RunParticleCount(); ++j) {
            std::fprintf(printfStream, "%s,%.17g,%d,%.17g,%.17g,%.17g\n", label.c_str(),
                         RunOutputTime(), j, framePositions[3 * j], framePositions[3 * j + 1],
                         framePositions[3 * j + 2]);
        }
    }
    benchmark::DoNotOptimize(framePositions.data());
    if (++framesDone >= FRAMES) {
        SimulationSettings.StopFlag = 1;
    }
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// One whole run of FRAMES frames, in this thread's processor time.
double TimedRun(Printing kind, std::FILE* devNull) {
    printing = kind;
    framesDone = 0;
    OpenCsvOutput(*csvOutput, devNull);
    SimulationSettings.StopFlag = 0;
    RunHooks = {};
    RunHooks.drawFrame = BenchFrame;
    double start = ThreadSeconds();
    RunIntegration();
    FlushCsvOutput(*csvOutput);
    std::fflush(printfStream);
    double seconds = ThreadSeconds() - start;
    SimulationSettings.StopFlag = 0;
    FreeDisplaySnapshot();
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The run without printing, with the runner's rows and with printf's, one after the other in
// every iteration: on a busy machine they share its load, and the medians of the ratios are what
// the printing costs.
void BM_PrintingPairs(benchmark::State& state) {
    PlaceRing();
    std::FILE* devNull = std::fopen("/dev/null", "w");
    std::setvbuf(devNull, nullptr, _IONBF, 0); // as the runner's standard output
    printfStream = std::fopen("/dev/null", "w");
    static char printfBuffer[1 << 16];
    std::setvbuf(printfStream, printfBuffer, _IOFBF, sizeof printfBuffer);
    std::vector<double> ratios;
    std::vector<double> printfRatios;
    for (auto _ : state) {
        double without = TimedRun(Printing::NONE, devNull);
        ratios.push_back(TimedRun(Printing::FORMATTER, devNull) / without);
        printfRatios.push_back(TimedRun(Printing::PRINTF, devNull) / without);
    }
    std::fclose(printfStream);
    printfStream = nullptr;
    std::fclose(devNull);
    pairedRatio = Median(ratios);
    pairedPrintfRatio = Median(printfRatios);
    state.counters["ratio_median"] = pairedRatio;
    state.counters["printf_ratio_median"] = pairedPrintfRatio;
    RunHooks = {};
}

// Rows of real frames: the positions of the ring's first 1000 frames.
struct RecordedFrame {
    double time;
    double positions[3 * PARTICLES];
};
const std::vector<RecordedFrame>& RecordedFrames() {
    static std::vector<RecordedFrame> frames;
    if (frames.empty()) {
        PlaceRing();
        RunHooks = {};
        RunHooks.drawFrame = [] {
            PredictFrame();
            RecordedFrame frame{RunOutputTime(), {}};
            CopySnapshotPositions(PARTICLES, frame.positions);
            frames.push_back(frame);
            if (frames.size() >= 1000) {
                SimulationSettings.StopFlag = 1;
            }
        };
        RunIntegration();
        SimulationSettings.StopFlag = 0;
        FreeDisplaySnapshot();
        RunHooks = {};
    }
    return frames;
}

// The runner's rows before: printf's "%.17g" into a stream on /dev/null with a 64 KiB buffer.
void BM_RowPrintf(benchmark::State& state) {
    const std::vector<RecordedFrame>& frames = RecordedFrames();
    std::FILE* devNull = std::fopen("/dev/null", "w");
    static char buffer[1 << 16];
    std::setvbuf(devNull, buffer, _IOFBF, sizeof buffer);
    size_t f = 0;
    for (auto _ : state) {
        const RecordedFrame& frame = frames[f];
        std::string label = std::to_string(f);
        for (int j = 0; j < PARTICLES; ++j) {
            std::fprintf(devNull, "%s,%.17g,%d,%.17g,%.17g,%.17g\n", label.c_str(), frame.time, j,
                         frame.positions[3 * j], frame.positions[3 * j + 1],
                         frame.positions[3 * j + 2]);
        }
        f = f + 1 < frames.size() ? f + 1 : 0;
    }
    std::fclose(devNull);
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

// The same rows through the runner's CSV blocks, written unbuffered to /dev/null.
void BM_RowToChars(benchmark::State& state) {
    const std::vector<RecordedFrame>& frames = RecordedFrames();
    std::FILE* devNull = std::fopen("/dev/null", "w");
    std::setvbuf(devNull, nullptr, _IONBF, 0);
    OpenCsvOutput(*csvOutput, devNull);
    size_t f = 0;
    for (auto _ : state) {
        const RecordedFrame& frame = frames[f];
        char label[CSV_LABEL_MAX];
        char* end = AppendFrameLabel(label, static_cast<long long>(f));
        WriteCsvFrame(*csvOutput, std::string_view(label, static_cast<size_t>(end - label)),
                      frame.time, frame.positions, PARTICLES);
        f = f + 1 < frames.size() ? f + 1 : 0;
    }
    FlushCsvOutput(*csvOutput);
    std::fclose(devNull);
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

} // namespace

BENCHMARK(BM_BatchNoFramePrinted)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchEveryFramePrinted)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintingPairs)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowPrintf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowToChars)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ns = reporter.nanoseconds;
    auto without = ns.find("BM_BatchNoFramePrinted/real_time");
    auto with = ns.find("BM_BatchEveryFramePrinted/real_time");
    auto rowPrintf = ns.find("BM_RowPrintf");
    auto rowToChars = ns.find("BM_RowToChars");
    if (without != ns.end() && with != ns.end() && pairedRatio > 0.0) {
        std::printf("N = %d, %d frames: every frame printed / none = %.3f paired (median, "
                    "processor time, in process; %.3f with printf's rows), %.3f apart (whole "
                    "processes, real time)\n",
                    PARTICLES, FRAMES, pairedRatio, pairedPrintfRatio,
                    with->second / without->second);
    }
    if (rowPrintf != ns.end() && rowToChars != ns.end()) {
        double printfRow = rowPrintf->second / PARTICLES;
        double toCharsRow = rowToChars->second / PARTICLES;
        std::printf("one row: printf %.0f ns, the runner's formatter %.0f ns; printf / formatter "
                    "= %.2f\n",
                    printfRow, toCharsRow, printfRow / toCharsRow);
    }
    FreeParticleList();
    benchmark::Shutdown();
    return 0;
}
