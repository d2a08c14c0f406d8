// The cost of the readout's energy at N = 100: one whole run (no window, frames predicted but not
// drawn, so the run is as cheap as it gets and the share of the measurements as large) without
// the frame hook, with the program's hook, and with a measurement at every frame; the first two
// also in pairs, for a ratio that a busy machine does not blur; and one measurement alone. Then
// the hook's share of a run's processor time at N = 10 to 10000, over runs of a few seconds.
#include "bench/ratio_reporter.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int PARTICLES = 100;
// The median of BM_RunPairs's ratios by N, for the summary.
std::vector<std::pair<int, double>> pairedRatios;

// A hundred particles scattered over 600 x 400 pixels with small velocities, as a user places
// them; the same every time.
void PlaceParticles(int count = PARTICLES) {
    FreeParticleList();
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int k = 0; k < count; ++k) {
        auto x = static_cast<std::int16_t>(20 + 600 * next());
        auto y = static_cast<std::int16_t>(20 + 400 * next());
        ParticleRecord* record = CreateParticleRecord(x, y, SpriteEntry{});
        record->vx = 20.0 * next() - 10.0;
        record->vy = 20.0 * next() - 10.0;
    }
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void MeasureEveryFrame() {
    MeasureRunEnergy();
}

// The same run each iteration: 0.2 time units, 201 frames.
void RunWith(benchmark::State& state, void (*frameDone)()) {
    SimulationSettings.ParticleTarget = PARTICLES;
    SimulationSettings.Duration = 0.2;
    PlaceParticles();
    RunHooks = {};
    RunHooks.frameDone = frameDone;
    for (auto _ : state) {
        RunIntegration();
        benchmark::DoNotOptimize(IntegratorState.CycleCount);
        state.PauseTiming();
        FreeDisplaySnapshot();
        state.ResumeTiming();
    }
    state.counters["cycles"] = static_cast<double>(IntegratorState.CycleCount);
    state.counters["measurements"] = static_cast<double>(RunEnergy.measurements);
    RunHooks = {};
}

void BM_RunWithoutEnergy(benchmark::State& state) {
    RunWith(state, nullptr);
}
void BM_RunWithEnergyReadout(benchmark::State& state) {
    RunWith(state, MeasureRunEnergyAtFrame);
}
void BM_RunMeasuringEveryFrame(benchmark::State& state) {
    RunWith(state, MeasureEveryFrame);
}

// The same run without and with the program's hook, one after the other in every iteration, each
// timed in this thread's processor time: on a busy machine the pairs share its load, and the
// median of their ratios is what the hook costs.
void BM_RunPairs(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    SimulationSettings.ParticleTarget = count;
    SimulationSettings.Duration = 0.2;
    PlaceParticles(count);
    std::vector<double> ratios;
    for (auto _ : state) {
        double seconds[2];
        for (int withHook = 0; withHook < 2; ++withHook) {
            RunHooks = {};
            RunHooks.frameDone = withHook != 0 ? MeasureRunEnergyAtFrame : nullptr;
            double start = ThreadSeconds();
            RunIntegration();
            seconds[withHook] = ThreadSeconds() - start;
            FreeDisplaySnapshot();
        }
        ratios.push_back(seconds[1] / seconds[0]);
    }
    std::sort(ratios.begin(), ratios.end());
    double median = ratios[ratios.size() / 2];
    pairedRatios.emplace_back(count, median);
    state.counters["ratio_median"] = median;
    RunHooks = {};
}

// One measurement: N kinetic terms and N (N - 1) / 2 pairs.
void BM_FrameEnergy(benchmark::State& state) {
    SimulationSettings.ParticleTarget = PARTICLES;
    SimulationSettings.Duration = -1.0; // the run ends after its first frame
    PlaceParticles();
    RunHooks = {};
    RunIntegration();
    AllocWorkingArrays(PARTICLES); // the run gave its arrays back: fresh ones, zero-filled
    for (auto _ : state) {
        benchmark::DoNotOptimize(FrameEnergy(0.05));
    }
    FreeWorkingArrays();
    FreeDisplaySnapshot();
}

// The share runs: the program's hook on runs ended at the first frame after SHARE_RUN_SECONDS
// of this thread's processor time (looked at every 256th frame, so that a run of small frames is
// not timed by its clock readings), the measurements' processor time as the hook accounts it
// against the whole run's. One measurement timed alone at each N gives the share that the hook
// without a budget takes: its first frame, its last and one every 250 ms, each measured whole.
constexpr double SHARE_RUN_SECONDS = 6.0;
double shareRunStart = 0.0;
long long shareFrames = 0;

void ReadoutHookOnTimedRun() {
    MeasureRunEnergyAtFrame();
    if (++shareFrames % 256 == 0 || IntegratorState.ParticleCount >= 1000) {
        if (ThreadSeconds() - shareRunStart >= SHARE_RUN_SECONDS) {
            SimulationSettings.StopFlag = 1;
        }
    }
}

struct ShareFigure {
    int particles;
    double share;
    double runSeconds;
    long long frames;
    int measurements;
    double oneMeasurement;
};
std::vector<ShareFigure> shareFigures;

// One whole measurement at the run's last frame, the best of three.
double OneMeasurementSeconds() {
    double best = INFINITY;
    for (int k = 0; k < 3; ++k) {
        double start = ThreadSeconds();
        benchmark::DoNotOptimize(FrameEnergy(SimulationSettings.SofteningTerm));
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

void BM_EnergyShareOfRun(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    SimulationSettings.ParticleTarget = count;
    SimulationSettings.Duration = 1e9; // ended by the hook
    PlaceParticles(count);
    RunHooks = {};
    ShareFigure figure{count, 0.0, 0.0, 0, 0, 0.0};
    for (auto _ : state) {
        shareFrames = 0;
        SimulationSettings.StopFlag = 0;
        RunHooks.frameDone = ReadoutHookOnTimedRun;
        // The run's arrays stay for the measurement timed alone afterwards.
        RunHooks.writeBackPositions = [] {
            double run = ThreadSeconds() - shareRunStart;
            ShareFigure& f = shareFigures.back();
            f.share = RunEnergyMeasuringSeconds() / run;
            f.runSeconds = run;
            f.frames = shareFrames;
            f.measurements = RunEnergy.measurements;
            f.oneMeasurement = OneMeasurementSeconds();
        };
        shareFigures.push_back(figure);
        shareRunStart = ThreadSeconds();
        RunIntegration();
        figure = shareFigures.back();
        shareFigures.pop_back();
        FreeDisplaySnapshot();
    }
    SimulationSettings.StopFlag = 0;
    state.counters["share_percent"] = 100.0 * figure.share;
    state.counters["frames"] = static_cast<double>(figure.frames);
    state.counters["measurements"] = figure.measurements;
    shareFigures.push_back(figure);
    RunHooks = {};
}

} // namespace

BENCHMARK(BM_EnergyShareOfRun)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_RunWithoutEnergy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunWithEnergyReadout)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunMeasuringEveryFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameEnergy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunPairs)->Arg(10)->Arg(100)->Iterations(31)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ns = reporter.nanoseconds;
    auto without = ns.find("BM_RunWithoutEnergy/real_time");
    auto with = ns.find("BM_RunWithEnergyReadout/real_time");
    auto every = ns.find("BM_RunMeasuringEveryFrame/real_time");
    auto one = ns.find("BM_FrameEnergy");
    if (without != ns.end() && with != ns.end() && every != ns.end() && one != ns.end()) {
        std::printf("N = %d: run with the energy readout / without = %.3f apart (real time); "
                    "measuring every frame / without = %.3f\n",
                    PARTICLES, with->second / without->second, every->second / without->second);
        // The readout measures a run of this length twice (its first and last frames).
        std::printf("N = %d: one measurement %.1f us, %.3f %% of the run per measurement\n",
                    PARTICLES, one->second / 1e3, 100.0 * one->second / without->second);
    }
    for (const auto& [count, ratio] : pairedRatios) {
        std::printf("N = %d: run with the energy readout / without = %.4f paired (median, "
                    "processor time)\n",
                    count, ratio);
    }
    for (const ShareFigure& f : shareFigures) {
        // Unbudgeted: the first frame, the last, and one every 250 ms of a run of this length
        // (the frames of a large N come further apart: at most one a frame).
        double perFrame = f.runSeconds / static_cast<double>(f.frames > 0 ? f.frames : 1);
        double interval = std::max(perFrame, RUN_ENERGY_INTERVAL_MS / 1000.0);
        double unbudgeted = std::min(static_cast<double>(f.frames), 1.0 + f.runSeconds / interval);
        std::printf(
            "N = %d: the readout's energy took %.4f %% of a run's processor time (%.1f s, "
            "%lld frames, %d measured; one measurement %.3g s, %.2f %% without a "
            "budget)\n",
            f.particles, 100.0 * f.share, f.runSeconds, f.frames, f.measurements, f.oneMeasurement,
            100.0 * unbudgeted * f.oneMeasurement / (f.runSeconds + unbudgeted * f.oneMeasurement));
    }
    FreeParticleList();
    benchmark::Shutdown();
    return 0;
}
