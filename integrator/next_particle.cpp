// The choice of the particle due next, as one scan over Time0 + StepSize that the compiler turns
// into vector compares and blends.
#include "integrator/next_particle.h"

#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "integrator/vector_clones.h"

namespace {
constexpr int SELECT_LANES = 16;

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

// The scan runs in SELECT_LANES interleaved lanes, each keeping its earliest time and the first
// index that has it; the lanes are then merged by time and, among equal times, by index. That is
// the choice of one strict < scan in index order: a nan time never wins, and the lowest index
// holding the earliest time does.
VECTOR_CLONES
int SelectNextParticle(double* nextTime) {
    const double* __restrict time0 = IntegratorState.Time0;
    const double* __restrict step = IntegratorState.StepSize;
    int n = ParticleCount;
    if (n < SELECT_LANES) {
        return SelectAmongFew(time0, step, n, nextTime);
    }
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
