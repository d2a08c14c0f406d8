// The choice of the particle due next, as one scan over Time0 + StepSize that the compiler turns
// into vector compares and blends.
#include "integrator/cycle/next_particle.h"

#include "integrator/cycle/vector_clones.h"
#include "integrator/integrator_state.h"

namespace {

// The selection's lanes: particle j in lane j mod NEXT_TIME_LANES.
constexpr int NEXT_TIME_LANES = 16;

struct NextTimeLanes {
    double time[NEXT_TIME_LANES];
    long long index[NEXT_TIME_LANES]; // as wide as the times, so that both share the vector lanes
};

inline void ClearNextTimeLanes(NextTimeLanes& lanes) {
    for (int l = 0; l < NEXT_TIME_LANES; ++l) {
        lanes.time[l] = NEXT_TIME_LIMIT;
        lanes.index[l] = -1;
    }
}

// Particle j with next time `next` in lane l: kept when it is earlier than the lane's best.
__attribute__((always_inline)) inline void KeepIfEarlier(NextTimeLanes& lanes, int l, double next,
                                                         long long j) {
    bool earlier = next < lanes.time[l];
    lanes.time[l] = earlier ? next : lanes.time[l];
    lanes.index[l] = earlier ? j : lanes.index[l];
}

inline int MergeNextTimeLanes(const NextTimeLanes& lanes, double* nextTime) {
    return MergeLanes(lanes.time, lanes.index, NEXT_TIME_LANES, nextTime);
}

// One strict < scan in index order, for fewer particles than the lanes: setting up and merging
// the lanes would cost more than the scan itself.
inline int SelectAmongFew(const double* __restrict time0, const double* __restrict step, int n,
                          double* nextTime) {
    int chosen = -1;
    double earliest = NEXT_TIME_LIMIT;
    for (int j = 0; j < n; ++j) {
        double next = time0[j] + step[j];
        if (next < earliest) {
            chosen = j;
            earliest = next;
        }
    }
    *nextTime = earliest;
    return chosen;
}

} // namespace

// The whole groups of NEXT_TIME_LANES particles go through the lanes, which the compiler turns
// into a few vector compares and blends; the rest is scanned after the merge.
VECTOR_CLONES
int SelectNextParticle(double* nextTime) {
    const double* __restrict time0 = IntegratorState.Time0;
    const double* __restrict step = IntegratorState.StepSize;
    int n = IntegratorState.ParticleCount;
    if (n < NEXT_TIME_LANES) {
        return SelectAmongFew(time0, step, n, nextTime);
    }
    NextTimeLanes lanes;
    ClearNextTimeLanes(lanes);
    int whole = n - n % NEXT_TIME_LANES;
    for (int first = 0; first < whole; first += NEXT_TIME_LANES) {
        // Kept a loop for the vectoriser.
#pragma GCC unroll 1
        for (int l = 0; l < NEXT_TIME_LANES; ++l) {
            KeepIfEarlier(lanes, l, time0[first + l] + step[first + l], first + l);
        }
    }
    double earliest = NEXT_TIME_LIMIT;
    int chosen = MergeNextTimeLanes(lanes, &earliest);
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
