// The cost of the readout's energy at N = 100: one whole run (no window, frames predicted but not
// drawn, so the run is as cheap as it gets and the share of the measurements as large) without
// the frame hook, with the program's hook (the first and last frames and at most one other every
// 250 ms), and with a measurement at every frame; the first two also in pairs, for a ratio that
// a busy machine does not blur; and one measurement alone.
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
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int PARTICLES = 100;
// The median of BM_RunPairs's ratios, for the summary.
double pairedRatio = 0.0;

// A hundred particles scattered over 600 x 400 pixels with small velocities, as a user places
// them; the same every time.
void PlaceParticles() {
    FreeParticleList();
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int k = 0; k < PARTICLES; ++k) {
        auto x = static_cast<std::int16_t>(20 + 600 * next());
        auto y = static_cast<std::int16_t>(20 + 400 * next());
        ParticleRecord* record = CreateParticleRecord(x, y, SpriteEntry{});
        record->vx = 20.0 * next() - 10.0;
        record->vy = 20.0 * next() - 10.0;
    }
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
        benchmark::DoNotOptimize(CycleCount);
        state.PauseTiming();
        FreeDisplaySnapshot();
        state.ResumeTiming();
    }
    state.counters["cycles"] = static_cast<double>(CycleCount);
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

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The same run without and with the program's hook, one after the other in every iteration, each
// timed in this thread's processor time: on a busy machine the pairs share its load, and the
// median of their ratios is what the hook costs.
void BM_RunPairs(benchmark::State& state) {
    SimulationSettings.ParticleTarget = PARTICLES;
    SimulationSettings.Duration = 0.2;
    PlaceParticles();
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
    pairedRatio = ratios[ratios.size() / 2];
    state.counters["ratio_median"] = pairedRatio;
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

} // namespace

BENCHMARK(BM_RunWithoutEnergy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunWithEnergyReadout)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunMeasuringEveryFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameEnergy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunPairs)->Iterations(31)->Unit(benchmark::kMillisecond);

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
        std::printf("N = %d: run with the energy readout / without = %.3f paired (median, "
                    "processor time), %.3f apart (real time); measuring every frame / without = "
                    "%.3f\n",
                    PARTICLES, pairedRatio, with->second / without->second,
                    every->second / without->second);
        // The readout measures a run of this length twice (its first and last frames).
        std::printf("N = %d: one measurement %.1f us, %.3f %% of the run per measurement\n",
                    PARTICLES, one->second / 1e3, 100.0 * one->second / without->second);
    }
    FreeParticleList();
    benchmark::Shutdown();
    return 0;
}
