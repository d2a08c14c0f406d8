// The individual time-step cycle: advance the particle whose next time is earliest, with its force
// summed directly over all others at their predicted positions, then correct it and pick its step.
#pragma once

// One cycle. Returns false when the run must go to its end sequence: StopFlag was found set, or no
// particle is due and none ever can be (no particles, or no finite output time to drift to). When
// no particle is due but OutputTime is finite, CurrentTime moves on to OutputTime and nothing is
// advanced: every particle then follows its force polynomial to the next frame.
bool AdvanceOneParticle();

// The parts of a cycle, in the order in which it runs them.

// The particle with the earliest next time below NEXT_TIME_LIMIT (lowest index among equals) and
// that time; -1 when none is due.
int SelectNextParticle(double* nextTime);

// The chosen particle's position predicted to `time` to fifth order into the snapshot, and its
// velocity to fourth order into VelX/VelY/VelZ.
void PredictChosenParticle(int chosen, double time);

// Every other particle predicted to `time` (third order) into the snapshot, and the force on the
// chosen one summed over them in index order: one pass for both.
void PredictOthersAndSumForce(int chosen, double time, double softening, double force[3]);

// The force on `chosen` from the snapshot positions as they stand (the same sum, alone).
void SumForceOnParticle(int chosen, double softening, double force[3]);

// Corrector and new step of the chosen particle, advanced from its Time0 to `time` with the new
// force `force`.
void CorrectParticle(int chosen, double time, const double force[3]);
