// The choice of the particle a cycle advances: the one due next.
#pragma once

#include "integrator/pair_rules.h"

// The particle with the earliest next time below NEXT_TIME_LIMIT (lowest index among equals) and
// that time; -1 when none is due.
int SelectNextParticle(double* nextTime);

// A scan for the earliest next time in interleaved lanes: particle j goes to lane j mod
// NEXT_TIME_LANES, and each lane keeps its earliest time and the first index that has it (strict
// <, in index order). Merged by time and, among equal times, by index, the lanes give the choice
// of one strict < scan in index order: a nan time never wins, and the lowest index holding the
// earliest time does.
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

// The lanes' choice: the index (-1 when no lane holds a time below NEXT_TIME_LIMIT) and its time.
// Only the first `used` lanes can hold a particle (`used` is the particle count when it is below
// NEXT_TIME_LANES).
inline int MergeNextTimeLanes(const NextTimeLanes& lanes, double* nextTime,
                              int used = NEXT_TIME_LANES) {
    int chosen = -1;
    double earliest = NEXT_TIME_LIMIT;
    for (int l = 0; l < used && l < NEXT_TIME_LANES; ++l) {
        if (lanes.time[l] < earliest || (lanes.time[l] == earliest && lanes.index[l] < chosen)) {
            chosen = static_cast<int>(lanes.index[l]);
            earliest = lanes.time[l];
        }
    }
    *nextTime = earliest;
    return chosen;
}

// The choice between the one found among the others (index `others`, -1 for none, at time
// `othersTime`) and particle j with next time `next`, as one scan over all of them would make it.
inline int ChooseEarlier(int others, double othersTime, int j, double next, double* nextTime) {
    if (next < NEXT_TIME_LIMIT && (next < othersTime || (next == othersTime && j < others))) {
        *nextTime = next;
        return j;
    }
    *nextTime = othersTime;
    return others;
}
