// The corrector of the particle a cycle advances, and its next step.
#pragma once

// Corrector and new step of the chosen particle, advanced from its Time0 to `time` with the new
// force `force`.
void CorrectParticle(int chosen, double time, const double force[3]);
