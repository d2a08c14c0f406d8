// What the layers above the integrator read of the run in progress, and the two things they write
// into it: the frame drawing's record of where it drew each particle, and the batch runner's exact
// start positions. Only on the simulation thread, from the run's hooks, while the run's arrays
// exist (between the particlesLoaded hook and the end of the writeBackPositions hook).
#pragma once

// The run's particle count, its global time, the time of its current (or next) frame, and the
// cycles that advanced a particle so far.
int RunParticleCount();
double RunCurrentTime();
double RunOutputTime();
long long RunCycleCount();
// Particle i's mass; mass units.
double RunParticleMass(int i);

// Where the frame drawing last drew particle i (0, 0 before the run's first frame).
double PreviousDrawnX(int i);
double PreviousDrawnY(int i);
// Particle i has been drawn at its snapshot position: the next frame erases it there.
void KeepDrawnPosition(int i);

// Particle i's start position in the plane, in place of the whole pixels it was placed at; only
// from the particlesLoaded hook, before the force polynomials are computed from it.
void SetStartPosition(int i, double x, double y);
