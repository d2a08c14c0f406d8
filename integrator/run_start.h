// The one way a run begins and ends, for the simulation thread, the batch runner (through the
// thread's run), the tests and the fuzzer alike.
#pragma once

// Everything a run owns cleared (the record's scalars, the cycle's known choice, the run's
// energy), then the particle count taken from PlacedCount, the display snapshot allocated (with
// the focus hook between its picture and position arrays), the thirty working arrays allocated,
// the placed particles loaded and the particlesLoaded hook called.
void BeginRun();

// Gives back the working arrays; the display snapshot outlives the run.
void EndRun();

// Ends the run when it goes out of scope, also when a forced end unwinds the thread. Made before
// BeginRun, so that whatever part of the run exists goes back.
class RunEndGuard {
  public:
    RunEndGuard() = default;
    ~RunEndGuard() { EndRun(); }
    RunEndGuard(const RunEndGuard&) = delete;
    RunEndGuard& operator=(const RunEndGuard&) = delete;
};

// Copies the ParticleCount newest records into the arrays and the snapshot: index 0 is the newest.
void LoadParticles();
