// The integrator's per-pair work: the cycle's force sum, a whole cycle and the initialisation, for
// N = 10 to 10000, against two references over the same arrays: the floor loop (one division and
// one square root per pair, nothing else) and the plain loop (scalar, one j != i branch). The
// cycle's own parts (the choice of the particle, the pass that predicts every other particle into
// the snapshot while it sums the force) are timed alone too, so that one run shows where the whole
// cycle's time beyond the force sum goes.
#include "integrator/cycle/time_step_cycle.h"
#include "integrator/display_snapshot.h"
#include "integrator/force_polynomials.h"
#include "integrator/integrator_state.h"
#include "model/memory_blocks.h"
#include "model/simulation_settings.h"
#include "tests/support/force_sum.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A run of n particles scattered over a 2000 px square with small velocities, initialised.
void PrepareScatteredRun(int n) {
    FreeWorkingArrays();
    FreeDisplaySnapshot();
    IntegratorState.ParticleCount = n;
    IntegratorState.CurrentTime = 0.0;
    IntegratorState.OutputTime = 0.0;
    DisplaySnapshot.x = static_cast<double*>(AllocBlock(n, sizeof(double)));
    DisplaySnapshot.y = static_cast<double*>(AllocBlock(n, sizeof(double)));
    DisplaySnapshot.z = static_cast<double*>(AllocBlock(n, sizeof(double)));
    AllocWorkingArrays(n);
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (int j = 0; j < n; ++j) {
        IntegratorState.PosX[j] = 2000.0 * next();
        IntegratorState.PosY[j] = 2000.0 * next();
        IntegratorState.VelX[j] = 20.0 * next() - 10.0;
        IntegratorState.VelY[j] = 20.0 * next() - 10.0;
        IntegratorState.Mass[j] = 1e6;
        DisplaySnapshot.x[j] = IntegratorState.PosX[j];
        DisplaySnapshot.y[j] = IntegratorState.PosY[j];
    }
    InitialiseForcePolynomials();
}

// One division and one square root per pair: what the force formula cannot do without.
__attribute__((target_clones("default", "avx2", "avx512f"))) void
FloorLoop(const double* __restrict distances, double* __restrict out, int n) {
    for (int j = 0; j < n; ++j) {
        out[j] = std::sqrt(1.0 / distances[j]);
    }
}

// The force sum in its plain form: scalar, one branch.
__attribute__((optimize("no-tree-vectorize", "no-tree-slp-vectorize"))) void
PlainForceSum(int chosen, double softening, double force[3]) {
    const double* px = DisplaySnapshot.x;
    const double* py = DisplaySnapshot.y;
    const double* pz = DisplaySnapshot.z;
    const double* mass = IntegratorState.Mass;
    double gx = 0.0, gy = 0.0, gz = 0.0;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        if (j != chosen) {
            double dx = px[j] - px[chosen];
            double dy = py[j] - py[chosen];
            double dz = pz[j] - pz[chosen];
            double q = 1.0 / (((dx * dx + dy * dy) + dz * dz) + softening);
            double f = (mass[j] * q) * std::sqrt(q);
            gx += f * dx;
            gy += f * dy;
            gz += f * dz;
        }
    }
    force[0] = gx;
    force[1] = gy;
    force[2] = gz;
}

void PerPair(benchmark::State& state, double pairsPerIteration) {
    state.counters["per_pair"] =
        benchmark::Counter(pairsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_ForceSum(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    PrepareScatteredRun(n);
    double force[3];
    int chosen = 0;
    for (auto _ : state) {
        SumForceOnParticle(chosen, 0.05, force);
        benchmark::DoNotOptimize(force);
        chosen = chosen + 1 == n ? 0 : chosen + 1;
    }
    PerPair(state, n - 1);
}

void BM_PlainForceSum(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    PrepareScatteredRun(n);
    double force[3];
    int chosen = 0;
    for (auto _ : state) {
        PlainForceSum(chosen, 0.05, force);
        benchmark::DoNotOptimize(force);
        chosen = chosen + 1 == n ? 0 : chosen + 1;
    }
    PerPair(state, n - 1);
}

void BM_FloorLoop(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    PrepareScatteredRun(n);
    std::vector<double> distances(n);
    std::vector<double> out(n);
    for (int j = 0; j < n; ++j) {
        double dx = DisplaySnapshot.x[j] - DisplaySnapshot.x[0];
        double dy = DisplaySnapshot.y[j] - DisplaySnapshot.y[0];
        distances[j] = dx * dx + dy * dy + 0.05;
    }
    for (auto _ : state) {
        FloorLoop(distances.data(), out.data(), n - 1);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    PerPair(state, n - 1);
}

void BM_AdvanceOneParticle(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    PrepareScatteredRun(n);
    IntegratorState.OutputTime =
        1e9; // never reached while particles are due: every iteration is one cycle
    long long advanced = 0;
    for (auto _ : state) {
        long long before = IntegratorState.CycleCount;
        AdvanceOneParticle();
        if (IntegratorState.CycleCount != before) {
            ++advanced;
        } else {
            // A small cluster flies apart until no step ends before the time limit: start again.
            state.PauseTiming();
            PrepareScatteredRun(n);
            IntegratorState.OutputTime = 1e9;
            state.ResumeTiming();
        }
    }
    // Share of the timed calls that advanced a particle (the others found none due).
    state.counters["advanced"] = static_cast<double>(advanced) / state.iterations();
    PerPair(state, n - 1);
}

void BM_SelectNextParticle(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    PrepareScatteredRun(n);
    double time = 0.0;
    for (auto _ : state) {
        int chosen = SelectNextParticle(&time);
        benchmark::DoNotOptimize(chosen);
    }
    PerPair(state, n - 1);
}

// The pass alone, always for the same particle and time: it writes the same snapshot values again.
void BM_PredictOthersAndSumForce(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    PrepareScatteredRun(n);
    double time = 0.0;
    int chosen = SelectNextParticle(&time);
    PredictChosenParticle(chosen, time);
    double force[3];
    double othersTime;
    for (auto _ : state) {
        PredictOthersAndSumForce(chosen, time, 0.05, force, &othersTime);
        benchmark::DoNotOptimize(force);
    }
    PerPair(state, n - 1);
}

void BM_Initialise(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    PrepareScatteredRun(n);
    double* sums[] = {IntegratorState.HalfForceX,     IntegratorState.HalfForceY,
                      IntegratorState.HalfForceZ,     IntegratorState.SixthForceDotX,
                      IntegratorState.SixthForceDotY, IntegratorState.SixthForceDotZ,
                      IntegratorState.Diff1X,         IntegratorState.Diff1Y,
                      IntegratorState.Diff1Z,         IntegratorState.Diff2X,
                      IntegratorState.Diff2Y,         IntegratorState.Diff2Z,
                      IntegratorState.Diff3X,         IntegratorState.Diff3Y,
                      IntegratorState.Diff3Z};
    for (auto _ : state) {
        state.PauseTiming();
        for (double* sum : sums) {
            std::fill(sum, sum + n, 0.0);
        }
        state.ResumeTiming();
        InitialiseForcePolynomials();
    }
    PerPair(state, 2.0 * n * (n - 1)); // both phases
}

} // namespace

BENCHMARK(BM_FloorLoop)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainForceSum)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ForceSum)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AdvanceOneParticle)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SelectNextParticle)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PredictOthersAndSumForce)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Initialise)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000);

BENCHMARK_MAIN();
