// The choice of the particle a cycle advances: the one due next.
#pragma once

#include "integrator/pair_rules.h"

// The particle with the earliest next time below NEXT_TIME_LIMIT (lowest index among equals) and
// that time; -1 when none is due.
int SelectNextParticle(double* nextTime);

// A scan for the earliest next time in interleaved lanes: each particle goes to one lane, and each
// lane keeps its earliest time and the first index that has it (strict <, in index order). Merged
// by time and, among equal times, by index, the lanes give the choice of one strict < scan in
// index order: a nan time never wins, and the lowest index holding the earliest time does. The
// merge: the index (-1 when no lane holds a time below NEXT_TIME_LIMIT) and its time.
inline int MergeLanes(const double* time, const long long* index, int lanes, double* nextTime) {
    int chosen = -1;
    double earliest = NEXT_TIME_LIMIT;
    for (int l = 0; l < lanes; ++l) {
        if (time[l] < earliest || (time[l] == earliest && index[l] < chosen)) {
            chosen = static_cast<int>(index[l]);
            earliest = time[l];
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
