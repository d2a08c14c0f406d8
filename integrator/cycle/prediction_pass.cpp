// The prediction pass, in the block pipeline of the cycle: per block, the vector code predicts the
// particles and forms their pair terms; one scalar loop then publishes the predictions and adds
// the terms in index order.
#include "integrator/cycle/prediction_pass.h"

#include "integrator/cycle/force_blocks.h"
#include "integrator/cycle/vector_clones.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"

namespace {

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
    const double* __restrict step;
};

PassArrays ArraysOfThisRun() {
    const IntegratorStateRecord& st = IntegratorState;
    return {st.PosX,           st.PosY,           st.PosZ,       st.VelX,       st.VelY,
            st.VelZ,           st.HalfForceX,     st.HalfForceY, st.HalfForceZ, st.SixthForceDotX,
            st.SixthForceDotY, st.SixthForceDotZ, st.Time0,      st.Mass,       st.StepSize};
}

// Predicts the particles at .. at + count - 1 of the block starting at `first` to `time` and forms
// their pair terms with the chosen particle at (cx, cy, cz); a planar pass leaves z out. With
// count a constant the loop becomes vector code.
template <bool Planar>
__attribute__((always_inline)) inline void
PredictPiece(const PassArrays& a, int first, int at, int count, double time, double cx, double cy,
             double cz, double softening, BlockValues& predicted, BlockValues& terms) {
    for (int k = at; k < at + count; ++k) {
        int j = first + k;
        double s = time - a.t0[j];
        predicted.x[k] = ((a.sx[j] * s + a.hx[j]) * s + a.vx[j]) * s + a.x[j];
        predicted.y[k] = ((a.sy[j] * s + a.hy[j]) * s + a.vy[j]) * s + a.y[j];
        if (Planar) {
            PlanarPairTerm(predicted.x[k], predicted.y[k], cx, cy, a.mass[j], softening, terms.x[k],
                           terms.y[k]);
        } else {
            predicted.z[k] = ((a.sz[j] * s + a.hz[j]) * s + a.vz[j]) * s + a.z[j];
            PairTerm(predicted.x[k], predicted.y[k], predicted.z[k], cx, cy, cz, a.mass[j],
                     softening, terms.x[k], terms.y[k], terms.z[k]);
        }
    }
}

// The next times of the other particles, kept in four lanes of vector registers while the pass
// runs: particle j in lane j mod 4, each lane its earliest time and the first index with it (strict
// <, in index order), as the selection's lanes keep them. Four lanes rather than the selection's
// sixteen leave the pass the vector registers it needs for its own values.
typedef double LaneTimes __attribute__((vector_size(4 * sizeof(double))));
typedef long long LaneIndices __attribute__((vector_size(4 * sizeof(long long))));

struct PassLanes {
    LaneTimes time = {NEXT_TIME_LIMIT, NEXT_TIME_LIMIT, NEXT_TIME_LIMIT, NEXT_TIME_LIMIT};
    LaneIndices index = {-1, -1, -1, -1};
};

// The next times of the particles at .. at + count - 1 of the block starting at `first`, kept in
// their lanes: four at a time in vector code, the last two or one of a short block one by one
// (`first` is a multiple of FORCE_BLOCK, so k mod 4 is j mod 4). The chosen particle's is left
// out: its corrector is about to change it.
__attribute__((always_inline)) inline void KeepNextTimes(const PassArrays& a, int chosen, int first,
                                                         int at, int count, PassLanes& lanes) {
    int k = at;
    for (; k + 4 <= at + count; k += 4) {
        long long j = first + k;
        LaneTimes t0;
        LaneTimes step;
        __builtin_memcpy(&t0, a.t0 + j, sizeof t0);
        __builtin_memcpy(&step, a.step + j, sizeof step);
        LaneTimes next = t0 + step;
        LaneIndices index = LaneIndices{j, j + 1, j + 2, j + 3};
        LaneTimes limit = {NEXT_TIME_LIMIT, NEXT_TIME_LIMIT, NEXT_TIME_LIMIT, NEXT_TIME_LIMIT};
        next = index == static_cast<long long>(chosen) ? limit : next;
        LaneIndices earlier = next < lanes.time;
        lanes.time = earlier ? next : lanes.time;
        lanes.index = earlier ? index : lanes.index;
    }
    for (; k < at + count; ++k) {
        long long j = first + k;
        double next = j == chosen ? NEXT_TIME_LIMIT : a.t0[j] + a.step[j];
        int l = k & 3;
        if (next < lanes.time[l]) {
            lanes.time[l] = next;
            lanes.index[l] = j;
        }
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
// index order: the stores and the adds of a particle share its loads and its loop step. A planar
// pass leaves the snapshot's z at the +0 it holds.
template <bool Planar>
__attribute__((always_inline)) inline void
StoreBlockAndAddTerms(const SnapshotArrays& out, const BlockValues& predicted,
                      const BlockValues& terms, int first, int count, double g[3]) {
    AddTerms<Planar>(
        terms, count, g, [&](int k) __attribute__((always_inline)) {
            StoreSnapshotValue(out.x, first + k, predicted.x[k]);
            StoreSnapshotValue(out.y, first + k, predicted.y[k]);
            if (!Planar) {
                StoreSnapshotValue(out.z, first + k, predicted.z[k]);
            }
        });
}

template <bool Planar>
__attribute__((always_inline)) inline int PredictAndSum(int chosen, double time, double softening,
                                                        double force[3], double* othersNextTime) {
    PassArrays arrays = ArraysOfThisRun();
    SnapshotArrays out = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};
    int n = IntegratorState.ParticleCount;
    double cx = ReadSnapshotValue(out.x, chosen);
    double cy = ReadSnapshotValue(out.y, chosen);
    double cz = ReadSnapshotValue(out.z, chosen);
    double g[3] = {0.0, 0.0, 0.0};
    BlockValues predicted[2];
    BlockValues terms[2];
    PassLanes lanes;
    RunBlocksOneBehind(
        n,
        [&](int first, int count, int slot) __attribute__((always_inline)) {
            FormInPieces(
                count, [&](int at, int length) __attribute__((always_inline)) {
                    PredictPiece<Planar>(arrays, first, at, length, time, cx, cy, cz, softening,
                                         predicted[slot], terms[slot]);
                    KeepNextTimes(arrays, chosen, first, at, length, lanes);
                });
            LeaveOutChosen(chosen, first, count, terms[slot], &predicted[slot], cx, cy, cz);
        },
        [&](int first, int count, int slot) __attribute__((always_inline)) {
            StoreBlockAndAddTerms<Planar>(out, predicted[slot], terms[slot], first, count, g);
        });
    force[0] = g[0];
    force[1] = g[1];
    force[2] = g[2];
    double laneTimes[4];
    long long laneIndices[4];
    for (int l = 0; l < 4; ++l) {
        laneTimes[l] = lanes.time[l];
        laneIndices[l] = lanes.index[l];
    }
    return MergeLanes(laneTimes, laneIndices, 4, othersNextTime);
}

} // namespace

VECTOR_CLONES
int PredictOthersAndSumForce(int chosen, double time, double softening, double force[3],
                             double* othersNextTime) {
    if (IntegratorState.PlanarRun) {
        return PredictAndSum<true>(chosen, time, softening, force, othersNextTime);
    }
    return PredictAndSum<false>(chosen, time, softening, force, othersNextTime);
}
