// The pass of a cycle over every particle but the one it advances: each predicted to the new
// time and published to the snapshot, and the force on the advanced one summed over them.
#pragma once

#include "integrator/cycle/next_particle.h"

// Every other particle predicted to `time` (third order) into the snapshot, and the force on the
// chosen one summed over them in index order: one pass for both. On the way it finds the earliest
// next time among the other particles, so that the next cycle's choice needs no pass of its own:
// returns that particle (lowest index among equal times, -1 when none is below NEXT_TIME_LIMIT)
// and its time in *othersNextTime.
int PredictOthersAndSumForce(int chosen, double time, double softening, double force[3],
                             double* othersNextTime);
