// The individual time-step cycle. The per-pair work (prediction, softened distance, q and f) runs
// in blocks that the compiler turns into vector code lane by lane, with the same IEEE operations
// and so the same bits; each force sum then runs sequentially in index order, as written.
#include "integrator/time_step_cycle.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

#include <algorithm>
#include <cmath>

#if defined(ASTRELON_TARGET_CLONES)
#define VECTOR_CLONES __attribute__((target_clones("default", "avx2", "avx512f")))
#else
#define VECTOR_CLONES
#endif

namespace {

constexpr int BLOCK = 16;
constexpr int SELECT_LANES = 16;

// One block's worth of per-particle values, one array per axis.
struct BlockValues {
    double x[BLOCK];
    double y[BLOCK];
    double z[BLOCK];
};

// f d for the pair (chosen, j) with j's position (px, py, pz); -0.0 when the pair does not count.
// x + (-0.0) is x for every x, so such a term leaves the sum exactly as if it were skipped.
__attribute__((always_inline)) inline void PairTerm(double px, double py, double pz, double cx,
                                                    double cy, double cz, double mass,
                                                    double softening, double& tx, double& ty,
                                                    double& tz) {
    double dx = px - cx;
    double dy = py - cy;
    double dz = pz - cz;
    double q = 1.0 / (((dx * dx + dy * dy) + dz * dz) + softening);
    double f = (mass * q) * std::sqrt(q);
    bool counts = PairCounts(q, f);
    // Products first, then the choice: a select of two values needs no branch in vector code.
    double fx = f * dx;
    double fy = f * dy;
    double fz = f * dz;
    tx = counts ? fx : -0.0;
    ty = counts ? fy : -0.0;
    tz = counts ? fz : -0.0;
}

// The chosen particle's own term, when it lies in the block starting at `first`, becomes -0.0.
__attribute__((always_inline)) inline void LeaveOutChosen(BlockValues& terms, int first, int count,
                                                          int chosen) {
    unsigned own = static_cast<unsigned>(chosen - first);
    if (own < static_cast<unsigned>(count)) {
        terms.x[own] = -0.0;
        terms.y[own] = -0.0;
        terms.z[own] = -0.0;
    }
}

// In the prediction pass the chosen particle keeps its higher-order position (cx, cy, cz), which
// the snapshot holds already: storing it again changes nothing.
__attribute__((always_inline)) inline void LeaveOutChosen(BlockValues& terms,
                                                          BlockValues& predicted, int first,
                                                          int count, int chosen, double cx,
                                                          double cy, double cz) {
    unsigned own = static_cast<unsigned>(chosen - first);
    if (own < static_cast<unsigned>(count)) {
        terms.x[own] = -0.0;
        terms.y[own] = -0.0;
        terms.z[own] = -0.0;
        predicted.x[own] = cx;
        predicted.y[own] = cy;
        predicted.z[own] = cz;
    }
}

// Adds a block's terms in index order.
__attribute__((always_inline)) inline void AddTerms(const BlockValues& terms, int count,
                                                    double g[3]) {
    double gx = g[0];
    double gy = g[1];
    double gz = g[2];
    for (int k = 0; k < count; ++k) {
        gx += terms.x[k];
        gy += terms.y[k];
        gz += terms.z[k];
    }
    g[0] = gx;
    g[1] = gy;
    g[2] = gz;
}

// The arrays one pass reads, gathered once.
struct PassArrays {
    const double* __restrict x;
    const double* __restrict y;
    const double* __restrict z;
    const double* __restrict vx;
    const double* __restrict vy;
    const double* __restrict vz;
    const double* __restrict hx;
    const double* __restrict hy;
    const double* __restrict hz;
    const double* __restrict sx;
    const double* __restrict sy;
    const double* __restrict sz;
    const double* __restrict t0;
    const double* __restrict mass;
};

PassArrays ArraysOfThisRun() {
    const IntegratorStateRecord& st = IntegratorState;
    return {st.PosX,           st.PosY,           st.PosZ,       st.VelX,       st.VelY,
            st.VelZ,           st.HalfForceX,     st.HalfForceY, st.HalfForceZ, st.SixthForceDotX,
            st.SixthForceDotY, st.SixthForceDotZ, st.Time0,      st.Mass};
}

// Predicts particles first .. first + count - 1 to `time` and forms their pair terms with the
// chosen particle at (cx, cy, cz). With count a constant the loop becomes vector code.
__attribute__((always_inline)) inline void
PredictBlock(const PassArrays& a, int first, int count, double time, double cx, double cy,
             double cz, double softening, BlockValues& predicted, BlockValues& terms) {
    for (int k = 0; k < count; ++k) {
        int j = first + k;
        double s = time - a.t0[j];
        predicted.x[k] = ((a.sx[j] * s + a.hx[j]) * s + a.vx[j]) * s + a.x[j];
        predicted.y[k] = ((a.sy[j] * s + a.hy[j]) * s + a.vy[j]) * s + a.y[j];
        predicted.z[k] = ((a.sz[j] * s + a.hz[j]) * s + a.vz[j]) * s + a.z[j];
        PairTerm(predicted.x[k], predicted.y[k], predicted.z[k], cx, cy, cz, a.mass[j], softening,
                 terms.x[k], terms.y[k], terms.z[k]);
    }
}

// Pair terms of particles first .. first + count - 1 at their snapshot positions.
__attribute__((always_inline)) inline void
TermBlock(const double* __restrict px, const double* __restrict py, const double* __restrict pz,
          const double* __restrict mass, int first, int count, double cx, double cy, double cz,
          double softening, BlockValues& terms) {
    for (int k = 0; k < count; ++k) {
        int j = first + k;
        PairTerm(px[j], py[j], pz[j], cx, cy, cz, mass[j], softening, terms.x[k], terms.y[k],
                 terms.z[k]);
    }
}

// The snapshot's position arrays, read once: an atomic store could otherwise be taken to change
// the pointers, which would then be loaded again for every element.
struct SnapshotArrays {
    double* x;
    double* y;
    double* z;
};

// Publishes a block's predictions, one whole snapshot element at a time, and adds its terms in
// index order: one scalar loop for both, so that the three stores and the three adds of a particle
// share its loads and its loop step.
__attribute__((always_inline)) inline void
StoreBlockAndAddTerms(const SnapshotArrays& out, const BlockValues& predicted,
                      const BlockValues& terms, int first, int count, double g[3]) {
    double gx = g[0];
    double gy = g[1];
    double gz = g[2];
    for (int k = 0; k < count; ++k) {
        StoreSnapshotValue(out.x, first + k, predicted.x[k]);
        StoreSnapshotValue(out.y, first + k, predicted.y[k]);
        StoreSnapshotValue(out.z, first + k, predicted.z[k]);
        gx += terms.x[k];
        gy += terms.y[k];
        gz += terms.z[k];
    }
    g[0] = gx;
    g[1] = gy;
    g[2] = gz;
}

} // namespace

// The scan runs in SELECT_LANES interleaved lanes, each keeping its earliest time and the first
// index that has it; the lanes are then merged by time and, among equal times, by index. That is
// the choice of one strict < scan in index order: a nan time never wins, and the lowest index
// holding the earliest time does.
VECTOR_CLONES
int SelectNextParticle(double* nextTime) {
    const double* __restrict time0 = IntegratorState.Time0;
    const double* __restrict step = IntegratorState.StepSize;
    int n = ParticleCount;
    double laneTime[SELECT_LANES];
    long long laneIndex[SELECT_LANES]; // as wide as the times, so that both share the lanes
    for (int l = 0; l < SELECT_LANES; ++l) {
        laneTime[l] = NEXT_TIME_LIMIT;
        laneIndex[l] = -1;
    }
    int whole = n - n % SELECT_LANES;
    for (int first = 0; first < whole; first += SELECT_LANES) {
        // Kept a loop for the vectoriser, which turns it into a few vector compares and blends.
#pragma GCC unroll 1
        for (int l = 0; l < SELECT_LANES; ++l) {
            double next = time0[first + l] + step[first + l];
            bool earlier = next < laneTime[l];
            laneTime[l] = earlier ? next : laneTime[l];
            laneIndex[l] = earlier ? first + l : laneIndex[l];
        }
    }
    int chosen = -1;
    double earliest = NEXT_TIME_LIMIT;
    for (int l = 0; l < SELECT_LANES; ++l) {
        if (laneTime[l] < earliest || (laneTime[l] == earliest && laneIndex[l] < chosen)) {
            chosen = static_cast<int>(laneIndex[l]);
            earliest = laneTime[l];
        }
    }
    for (int j = whole; j < n; ++j) {
        double next = time0[j] + step[j];
        if (next < earliest) {
            chosen = j;
            earliest = next;
        }
    }
    *nextTime = earliest;
    return chosen;
}

void PredictChosenParticle(int i, double time) {
    IntegratorStateRecord& st = IntegratorState;
    double s = time - st.Time0[i];
    double s4 = (s * s) * (s * s);
    double span = (st.Time0[i] - st.Time1[i]) + (st.Time0[i] - st.Time2[i]);
    double* pos[3] = {st.PosX, st.PosY, st.PosZ};
    double* vel[3] = {st.VelX, st.VelY, st.VelZ};
    double* half[3] = {st.HalfForceX, st.HalfForceY, st.HalfForceZ};
    double* sixth[3] = {st.SixthForceDotX, st.SixthForceDotY, st.SixthForceDotZ};
    double* d2[3] = {st.Diff2X, st.Diff2Y, st.Diff2Z};
    double* d3[3] = {st.Diff3X, st.Diff3Y, st.Diff3Z};
    double* out[3] = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};
    for (int k = 0; k < 3; ++k) {
        double p = ((sixth[k][i] * s + half[k][i]) * s + vel[k][i]) * s + pos[k][i];
        double a = span * d3[k][i] + d2[k][i];
        p = p + s4 * (d3[k][i] * s * 0.05 + a / 12.0);
        StoreSnapshotValue(out[k], i, p);
        vel[k][i] =
            (((d3[k][i] * s * 0.25 + a / 3.0) * s + 3.0 * sixth[k][i]) * s + 2.0 * half[k][i]) * s +
            vel[k][i];
    }
}

// Both passes run in blocks, one block behind: while the vector code forms the terms of one block,
// the sequential sums add those of the block before, which were stored well before they are read.
VECTOR_CLONES
void PredictOthersAndSumForce(int chosen, double time, double softening, double force[3]) {
    PassArrays arrays = ArraysOfThisRun();
    SnapshotArrays out = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};
    int n = ParticleCount;
    double cx = ReadSnapshotValue(out.x, chosen);
    double cy = ReadSnapshotValue(out.y, chosen);
    double cz = ReadSnapshotValue(out.z, chosen);
    double g[3] = {0.0, 0.0, 0.0};
    BlockValues predicted[2];
    BlockValues terms[2];
    int blocks = n / BLOCK;
    for (int b = 0; b < blocks; ++b) {
        int first = b * BLOCK;
        PredictBlock(arrays, first, BLOCK, time, cx, cy, cz, softening, predicted[b & 1],
                     terms[b & 1]);
        LeaveOutChosen(terms[b & 1], predicted[b & 1], first, BLOCK, chosen, cx, cy, cz);
        if (b > 0) {
            StoreBlockAndAddTerms(out, predicted[(b - 1) & 1], terms[(b - 1) & 1], first - BLOCK,
                                  BLOCK, g);
        }
    }
    if (blocks > 0) {
        StoreBlockAndAddTerms(out, predicted[(blocks - 1) & 1], terms[(blocks - 1) & 1],
                              (blocks - 1) * BLOCK, BLOCK, g);
    }
    int first = blocks * BLOCK;
    int rest = n - first;
    PredictBlock(arrays, first, rest, time, cx, cy, cz, softening, predicted[0], terms[0]);
    LeaveOutChosen(terms[0], predicted[0], first, rest, chosen, cx, cy, cz);
    StoreBlockAndAddTerms(out, predicted[0], terms[0], first, rest, g);
    force[0] = g[0];
    force[1] = g[1];
    force[2] = g[2];
}

// Only the simulation thread writes the snapshot positions, so its own plain reads of them race
// with nothing: the interface thread only reads them too.
VECTOR_CLONES
void SumForceOnParticle(int chosen, double softening, double force[3]) {
    const double* px = DisplaySnapshot.x;
    const double* py = DisplaySnapshot.y;
    const double* pz = DisplaySnapshot.z;
    const double* mass = IntegratorState.Mass;
    int n = ParticleCount;
    double cx = px[chosen];
    double cy = py[chosen];
    double cz = pz[chosen];
    double g[3] = {0.0, 0.0, 0.0};
    BlockValues terms[2];
    int blocks = n / BLOCK;
    for (int b = 0; b < blocks; ++b) {
        int first = b * BLOCK;
        TermBlock(px, py, pz, mass, first, BLOCK, cx, cy, cz, softening, terms[b & 1]);
        LeaveOutChosen(terms[b & 1], first, BLOCK, chosen);
        if (b > 0) {
            AddTerms(terms[(b - 1) & 1], BLOCK, g);
        }
    }
    if (blocks > 0) {
        AddTerms(terms[(blocks - 1) & 1], BLOCK, g);
    }
    int first = blocks * BLOCK;
    int rest = n - first;
    TermBlock(px, py, pz, mass, first, rest, cx, cy, cz, softening, terms[0]);
    LeaveOutChosen(terms[0], first, rest, chosen);
    AddTerms(terms[0], rest, g);
    force[0] = g[0];
    force[1] = g[1];
    force[2] = g[2];
}

void CorrectParticle(int i, double time, const double force[3]) {
    IntegratorStateRecord& st = IntegratorState;
    double* pos[3] = {st.PosX, st.PosY, st.PosZ};
    double* vel[3] = {st.VelX, st.VelY, st.VelZ};
    double* half[3] = {st.HalfForceX, st.HalfForceY, st.HalfForceZ};
    double* sixth[3] = {st.SixthForceDotX, st.SixthForceDotY, st.SixthForceDotZ};
    double* d1[3] = {st.Diff1X, st.Diff1Y, st.Diff1Z};
    double* d2[3] = {st.Diff2X, st.Diff2Y, st.Diff2Z};
    double* d3[3] = {st.Diff3X, st.Diff3Y, st.Diff3Z};
    const double* predicted[3] = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};

    // The chosen particle was due, so its step moved its time on: s > 0, and the earlier times lie
    // before Time0 < time, so none of the intervals below is 0.
    double s = time - st.Time0[i];
    double h1 = time - st.Time1[i];
    double h2 = time - st.Time2[i];
    double h3 = time - st.Time3[i];
    double e1[3], e2[3], e3[3], e4[3];
    for (int k = 0; k < 3; ++k) {
        e1[k] = (force[k] - 2.0 * half[k][i]) / s;
        e2[k] = (e1[k] - d1[k][i]) / h1;
        e3[k] = (e2[k] - d2[k][i]) / h2;
        e4[k] = (e3[k] - d3[k][i]) / h3;
    }
    st.Time3[i] = st.Time2[i];
    st.Time2[i] = st.Time1[i];
    st.Time1[i] = st.Time0[i];
    st.Time0[i] = time;
    double a = st.Time0[i] - st.Time1[i];
    double b = st.Time0[i] - st.Time2[i];
    double c = st.Time0[i] - st.Time3[i];
    double s2 = s * s;
    double s3 = s2 * s;
    double r[3];
    for (int k = 0; k < 3; ++k) {
        double c1 = a * b * c * e4[k];
        double c2 = ((b + a) * c + b * a) * e4[k];
        double c3 = (c + b + a) * e4[k];
        double p = ReadSnapshotValue(predicted[k], i);
        pos[k][i] = p + s3 * (c1 / 6.0 + s * (c2 / 12.0 + s * (c3 * 0.05 + s * e4[k] / 30.0)));
        vel[k][i] =
            vel[k][i] + s2 * (c1 * 0.5 + s * (c2 / 3.0 + s * (c3 * 0.25 + s * e4[k] * 0.2)));
        half[k][i] = force[k] * 0.5;
        d3[k][i] = e3[k];
        d2[k][i] = e2[k];
        d1[k][i] = e1[k];
        sixth[k][i] = ((d3[k][i] * h1 + d2[k][i]) * s + d1[k][i]) / 6.0;
        r[k] = 2.0 * ((h1 + s) * d3[k][i] + d2[k][i]);
    }
    double step = StepFromCriterion(force[0], force[1], force[2], r[0], r[1], r[2],
                                    SimulationSettings.StepFactor);
    st.StepSize[i] = UsableStep(step, time);
}

bool AdvanceOneParticle() {
    ThreadCheckpoint();
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    double time = 0.0;
    int chosen = SelectNextParticle(&time);
    if (chosen < 0) {
        // Nothing is due: drift to the next frame if there is one to drift to.
        if (ParticleCount == 0 || !(std::fabs(OutputTime) <= DBL_MAX)) {
            return false;
        }
        CurrentTime = OutputTime;
        return true;
    }
    CurrentParticle = chosen;
    CurrentTime = time;
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    PredictChosenParticle(chosen, time);
    NewForce[0] = NewForce[1] = NewForce[2] = 0.0;
    PredictOthersAndSumForce(chosen, time, SimulationSettings.SofteningTerm, NewForce);
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    CorrectParticle(chosen, time, NewForce);
    ++CycleCount;
    return SimulationSettings.StopFlag == 0;
}
