// The energy of a run at its frames, for the program's readout: kinetic plus potential energy of
// the particles at a frame's output time, with the run's softening. Measured on the simulation
// thread from the run's arrays and the frame's predicted positions; it writes nothing the run
// reads, so a run's bits are the same with and without it. O(N^2) pairs a measurement, so the
// frame hook measures at most a few times a second and within a share of the run's processor time.
#pragma once

#include "model/shared_value.h"

// Written by the simulation thread, read by any; cleared at the start of every run.
struct RunEnergyRecord {
    SharedDouble frameTime{0.0};     // output time of the run's last frame; simulated time
    SharedInt frames{0};             // frames of this run so far, published after frameTime
    SharedDouble initialEnergy{0.0}; // E0, at the run's first frame; mass pixels^2 / time^2
    SharedDouble energy{0.0};        // E at the frame measured last
    SharedDouble energyTime{0.0};    // that frame's output time
    SharedInt measurements{0};       // frames measured, published after the values above
    // The energy merges on contact changed between E0 and the frame measured last (E after a
    // merge less E before it, summed), published with that measurement: energy - mergeChange -
    // initialEnergy is what the integration itself changed.
    SharedDouble mergeChange{0.0};
    SharedInt merges{0}; // merges on contact in this run so far
};
extern RunEnergyRecord RunEnergy;

// Wall time between two measurements of the frame hook (monotonic clock). Default: 250 ms.
constexpr int RUN_ENERGY_INTERVAL_MS = 250;
// The most of the run's processor time (the simulation thread's since the run's start, the
// measurements' own included) that the frame hook's measurements take.
constexpr double RUN_ENERGY_SHARE = 0.01;

// Kinetic plus potential energy at OutputTime, right after a frame has predicted every particle
// to it: positions from the snapshot, velocities to fourth order along the same force polynomial
// (the derivative of the frame's fifth-order position). The potential -m_i m_j / sqrt(r^2 +
// softening) of every pair, G = 1, left out where the force sum leaves the pair out. A safe point
// before every row of pairs.
double FrameEnergy(double softening);

// The z component of the angular momentum about the view's origin at OutputTime, with the same
// positions and velocities as FrameEnergy: the sum of m (x vy - y vx); mass pixels^2 / time.
double FrameAngularMomentum();

// Particle j's velocity at OutputTime along its force polynomial, as FrameEnergy takes it.
void FramePredictedVelocity(int j, double v[3]);

// Counts `merges` more merges on contact, whose energy change (after less before) was `change`;
// the change is the integration's own before the run's E0 is measured, so only later ones count.
void AccountForMerges(int merges, double change);
// The energy change of every merge of the current or last run, E0 or not (simulation thread).
double RunMergeEnergyChange();

// Clears the record; the run does this at its start.
void ResetRunEnergy();
// Measures the frame just drawn at once, with the current SofteningTerm; the first measurement of
// a run is its E0.
void MeasureRunEnergy();
// The frame hook of the program: the frame's time at every frame; its energy at the first frame
// the budget allows, at the frame after which Duration has passed (the run's last) if the budget
// allows, and otherwise at most once per RUN_ENERGY_INTERVAL_MS. The budget keeps the
// measurements' processor time within RUN_ENERGY_SHARE of the run's, plus a starting credit of
// 50 us for a small run's first and last frames: a frame is measured when its expected cost fits,
// and a measurement that would pass the budget is given up at the end of a row of pairs. Nothing
// once StopFlag is set (the frame then predicted nothing).
void MeasureRunEnergyAtFrame();
// The processor time the frame hook's measurements have taken in the current or last run,
// seconds (the simulation thread's own account; for the benchmark).
double RunEnergyMeasuringSeconds();
