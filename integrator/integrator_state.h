// The working state of one run: thirty per-particle arrays, and the run's scalars (its particle
// count, its times, the particle being advanced and its new force, the cycles done, the choice
// the last cycle made for the next). A run starts and ends with BeginRun and EndRun
// (run_start.h). The view's copy of the positions is the display snapshot (display_snapshot.h).
// Inside the integrator only: the layers above read and write it through run_progress.h.
#pragma once

// The choice of the cycle after the one that made it: that cycle's pass found the earliest next
// time among the particles it did not advance, and its corrector gave the advanced one its new
// next time. Nothing else changes a time or a step between two cycles, so the choice is the one a
// scan would make then. Only for the cycle right after; a new run's initialisation forgets it.
struct KnownChoiceRecord {
    long long afterCycle = -1; // CycleCount once the cycle that made it was done
    int index = -1;
    double time = 0.0;
};

// Per-particle arrays of the run, N elements each, allocated in this order at the run's start and
// given back in the same order at its end, and the run's scalars, all cleared when a run begins.
// Only the simulation thread touches them.
struct IntegratorStateRecord {
    double* PosX; // position at Time0; pixels
    double* PosY;
    double* PosZ; // 0 for placed particles
    double* VelX; // velocity at Time0 (the predicted one while a cycle advances it)
    double* VelY;
    double* VelZ;
    double* Time0;      // the particle's own time: its force was last evaluated here
    double* Mass;       // mass units
    double* StepSize;   // its individual step; NO_STEP while it has none
    double* HalfForceX; // F / 2 at Time0
    double* HalfForceY;
    double* HalfForceZ;
    double* SixthForceDotX; // F' / 6 at Time0
    double* SixthForceDotY;
    double* SixthForceDotZ;
    double* Diff1X; // divided difference of F over Time0, Time1
    double* Diff1Y;
    double* Diff1Z;
    double* Diff2X; // over Time0 to Time2
    double* Diff2Y;
    double* Diff2Z;
    double* Diff3X; // over Time0 to Time3
    double* Diff3Y;
    double* Diff3Z;
    double* Time1; // the three earlier force times, most recent first
    double* Time2;
    double* Time3;
    double* PreviousX; // where the frame drawing last drew each particle
    double* PreviousY;
    double* PreviousZ;

    // The run's particle count, fixed when the run starts; lowered only by a merge on contact.
    int ParticleCount = 0;
    // Global simulated time: the time reached by the last cycle. 0 at the start of a run.
    double CurrentTime = 0.0;
    // Simulated time of the next frame. 0 at the start of a run.
    double OutputTime = 0.0;
    // Index of the particle being advanced; -1 before the first cycle.
    int CurrentParticle = -1;
    // Force on the particle being advanced, summed at CurrentTime.
    double NewForce[3] = {0.0, 0.0, 0.0};
    // Cycles that advanced a particle in this run.
    long long CycleCount = 0;
    // Set when every z value of the run is +0: positions, velocities, the force polynomial and
    // the snapshot. Placed particles lie in the plane z = 0, and the formulas keep every z value
    // of such a run at +0 (their z terms are +0 or -0, which leave each sum as it is), so the
    // prediction pass may leave the z axis out and get the same bits. Set after the force
    // polynomials are initialised; cleared by a frame whose prediction leaves a z value other
    // than +0 (an output time so far off that a zero term times the interval is not a number).
    bool PlanarRun = false;
    // What the last cycle found for the next one (cycle/time_step_cycle.cpp).
    KnownChoiceRecord KnownChoice;
};

constexpr int WORKING_ARRAY_COUNT = 30;

extern IntegratorStateRecord IntegratorState;

// The arrays of the force polynomial by axis (0 x, 1 y, 2 z), for the cycle's loops over the axes.
struct AxisArrays {
    double* pos[3];
    double* vel[3];
    double* half[3];
    double* sixth[3];
    double* d1[3];
    double* d2[3];
    double* d3[3];
};

inline AxisArrays ArraysByAxis() {
    const IntegratorStateRecord& st = IntegratorState;
    return {{st.PosX, st.PosY, st.PosZ},
            {st.VelX, st.VelY, st.VelZ},
            {st.HalfForceX, st.HalfForceY, st.HalfForceZ},
            {st.SixthForceDotX, st.SixthForceDotY, st.SixthForceDotZ},
            {st.Diff1X, st.Diff1Y, st.Diff1Z},
            {st.Diff2X, st.Diff2Y, st.Diff2Z},
            {st.Diff3X, st.Diff3Y, st.Diff3Z}};
}

// Whether every z value of the run's arrays and of the snapshot is +0, to the bit (false while
// there is no snapshot to look at).
bool AllZValuesPositiveZero();

// Allocates the thirty arrays for `count` particles, zero-filled, in the order of the record.
void AllocWorkingArrays(int count);
// Gives back whichever of the thirty arrays exist, in allocation order, and forgets them.
void FreeWorkingArrays();

// Removes particle `index` from every working array, moving the later ones down by one, and
// lowers ParticleCount by one.
void RemoveFromWorkingArrays(int index);

// Frees the working arrays when it goes out of scope, also when a forced end unwinds the thread.
class WorkingArraysGuard {
  public:
    explicit WorkingArraysGuard(int count) { AllocWorkingArrays(count); }
    ~WorkingArraysGuard() { FreeWorkingArrays(); }
    WorkingArraysGuard(const WorkingArraysGuard&) = delete;
    WorkingArraysGuard& operator=(const WorkingArraysGuard&) = delete;
};
