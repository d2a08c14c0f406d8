// Whole runs of the integrator against the plain loop: the same scheme written plainly (vectors of
// structs, scalar loops, one formula per line; the tests' reference), over the same particles and
// the same output schedule, to the same bits. Four kinds of run, as the batch runner sees them:
// ten particles with a frame every 0.001, ten with frames rare, a hundred and a thousand. Each
// iteration runs both one after the other, each timed in this thread's processor time, so that
// both share whatever load the machine has; the median of the ratios is the figure.
#include "integrator/display_snapshot.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/run_progress.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tests/support/reference_scheme.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct RunKind {
    const char* name;
    int particles;
    double outputInterval;
    double duration;
};

// Durations chosen for runs of a few tenths of a second.
const RunKind RUN_KINDS[] = {
    {"N10_frame_every_0.001", 10, 0.001, 300.0},
    {"N10_frames_rare", 10, 2000.0, 2000.0},
    {"N100", 100, 0.2, 0.2},
    {"N1000", 1000, 0.002, 0.002},
};

struct StartParticle {
    int x, y;
    double mass;
};

// Particles at random whole pixels of the view, at rest, with masses from 1e6 to 1e8 spread evenly
// in their logarithm; the same for the same count.
std::vector<StartParticle> ScatteredParticles(int count) {
    std::uint64_t seed = 0x5eed0000u + static_cast<std::uint64_t>(count);
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    std::vector<StartParticle> particles;
    for (int k = 0; k < count; ++k) {
        int x = static_cast<int>(798 * next());
        int y = static_cast<int>(547 * next());
        particles.push_back({x, y, std::pow(10.0, 6.0 + 2.0 * next())});
    }
    return particles;
}

// The last frame each run drew, and its count of frames.
std::vector<double> lastFrame;
long long framesDrawn = 0;

// The batch runner's frame without its printing: predicted, then copied out of the snapshot.
void CopyFrame() {
    PredictFrame();
    lastFrame.resize(3 * static_cast<size_t>(RunParticleCount()));
    CopySnapshotPositions(RunParticleCount(), lastFrame.data());
    ++framesDrawn;
}

void PlaceRecords(const std::vector<StartParticle>& particles) {
    FreeParticleList();
    // The newest record becomes index 0: placed from the last to the first.
    for (auto p = particles.rbegin(); p != particles.rend(); ++p) {
        CreateGivenParticleRecord(static_cast<std::int16_t>(p->x), static_cast<std::int16_t>(p->y),
                                  SpriteEntry{}, p->mass, 0.0, 0.0);
    }
    SimulationSettings.ParticleTarget = static_cast<int>(particles.size());
}

void RunIntegrator() {
    framesDrawn = 0;
    RunIntegration();
    FreeDisplaySnapshot();
}

// The same output schedule as the integrator's, over the plain scheme.
long long RunPlainLoop(const std::vector<StartParticle>& particles, const RunKind& kind,
                       std::vector<double>& frame) {
    ReferenceRun run;
    run.softening = SimulationSettings.SofteningTerm;
    run.stepFactor = SimulationSettings.StepFactor;
    for (const StartParticle& p : particles) {
        ReferenceParticle r;
        r.x = {static_cast<double>(p.x), static_cast<double>(p.y), 0.0};
        r.v = r.h = r.sdot = r.d1 = r.d2 = r.d3 = r.p = {0.0, 0.0, 0.0};
        r.m = p.mass;
        run.particles.push_back(r);
    }
    run.Initialise();
    long long cycles = 0;
    double outputTime = 0.0;
    for (;;) {
        run.PredictFrame(outputTime, frame);
        if (kind.duration < run.currentTime) {
            return cycles;
        }
        outputTime = outputTime + kind.outputInterval;
        while (!(outputTime <= run.currentTime)) {
            run.Advance();
            ++cycles;
        }
    }
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct KindResult {
    double ratio = 0.0;
    double integratorNsPerCycle = 0.0;
    double plainNsPerCycle = 0.0;
    long long cycles = 0;
};
KindResult results[std::size(RUN_KINDS)];

void BM_RunAgainstPlainLoop(benchmark::State& state) {
    const RunKind& kind = RUN_KINDS[state.range(0)];
    std::vector<StartParticle> particles = ScatteredParticles(kind.particles);
    SimulationSettings.Duration = kind.duration;
    SimulationSettings.OutputInterval = kind.outputInterval;
    PlaceRecords(particles);
    RunHooks = {};
    RunHooks.drawFrame = CopyFrame;
    std::vector<double> plainFrame;
    std::vector<double> ratios;
    std::vector<double> integratorSeconds;
    std::vector<double> plainSeconds;
    long long plainCycles = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        RunIntegrator();
        double middle = ThreadSeconds();
        plainCycles = RunPlainLoop(particles, kind, plainFrame);
        double end = ThreadSeconds();
        integratorSeconds.push_back(middle - start);
        plainSeconds.push_back(end - middle);
        ratios.push_back((middle - start) / (end - middle));
    }
    if (plainCycles != RunCycleCount() || plainFrame.size() != lastFrame.size() ||
        std::memcmp(plainFrame.data(), lastFrame.data(), lastFrame.size() * sizeof(double)) != 0) {
        state.SkipWithError("the integrator and the plain loop ended on different bits");
        return;
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    KindResult& result = results[state.range(0)];
    result.cycles = RunCycleCount();
    result.ratio = median(ratios);
    result.integratorNsPerCycle =
        1e9 * median(integratorSeconds) / static_cast<double>(RunCycleCount());
    result.plainNsPerCycle = 1e9 * median(plainSeconds) / static_cast<double>(RunCycleCount());
    state.SetLabel(kind.name);
    state.counters["cycles"] = static_cast<double>(RunCycleCount());
    state.counters["frames"] = static_cast<double>(framesDrawn);
    state.counters["ratio_median"] = result.ratio;
    RunHooks = {};
    FreeParticleList();
}

} // namespace

BENCHMARK(BM_RunAgainstPlainLoop)
    ->DenseRange(0, static_cast<int>(std::size(RUN_KINDS)) - 1)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (size_t k = 0; k < std::size(RUN_KINDS); ++k) {
        const KindResult& r = results[k];
        if (r.cycles > 0) {
            std::printf("%-22s integrator / plain loop = %.3f (median of paired runs; %.0f ns "
                        "against %.0f ns a cycle, %lld cycles)\n",
                        RUN_KINDS[k].name, r.ratio, r.integratorNsPerCycle, r.plainNsPerCycle,
                        r.cycles);
        }
    }
    benchmark::Shutdown();
    return 0;
}
