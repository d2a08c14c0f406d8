// The simulation thread on a real platform thread: the wait, loading, the end of a run, and the
// working arrays coming back after a stop and after a forced end.
#include "integrator/simulation_thread.h"

#include "integrator/cycle/time_step_cycle.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "integrator/run_start.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"
#include "tests/integrator/integrator_fixture.h"
#include "tests/support/thread_exit.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Written on the simulation thread by the hooks and polled from the test's thread, hence atomic.
std::atomic<int> framesDrawn{0};
std::atomic<int> writeBacks{0};

// Predicts before it counts, so a test that sees the count reach n knows that n frames have been
// predicted in full.
void CountFrame() {
    PredictFrame();
    framesDrawn.fetch_add(1);
}
// Stands in for the write-back of a run's end: the count tells a run that ended by itself (1) from
// one that was cut off (0).
void CountWriteBack() {
    writeBacks.fetch_add(1);
}

// Runs the real thread function with counting hooks in place of drawing and write-back. The hooks
// and settings are shared globals, so a test sets what the run's start depends on before it calls
// Start().
class SimulationThread : public IntegratorTest {
  protected:
    void SetUp() override {
        IntegratorTest::SetUp();
        framesDrawn = 0;
        writeBacks = 0;
        RunHooks.drawFrame = CountFrame;
        RunHooks.writeBackPositions = CountWriteBack;
        // The baseline for BlocksHeld(), taken before the test places a particle.
        allocatedBefore = SimulationSettings.AllocCount;
    }
    // The caller closes the handle. The check is an EXPECT because a gtest ASSERT cannot be used
    // in a function that returns a value.
    HANDLE Start() {
        HANDLE thread = CreateThread(nullptr, 0, SimulationThreadStart, nullptr, 0, nullptr);
        EXPECT_NE(thread, nullptr);
        return thread;
    }
    // Blocks held apart from the particle records.
    int BlocksHeld() const {
        // Each placed particle accounts for one allocation. With two placed and the six snapshot
        // arrays alive, the count has risen by 8, and 8 - 2 gives 6.
        return SimulationSettings.AllocCount - allocatedBefore - SimulationSettings.PlacedCount;
    }
    int allocatedBefore = 0;
};

} // namespace

TEST_F(SimulationThread, LoadingPutsTheNewestFirstAndConvertsPositions) {
    for (int k = 0; k < 5; ++k) {
        SpriteEntry sprite{};
        // Made-up handles, only compared and never drawn with. They differ by particle and between
        // image and mask, so a wrong order or a swap would show.
        sprite.image = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x100 + k));
        sprite.mask = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x200 + k));
        sprite.bitmapInfo.bmWidth = 8 + k;
        ParticleRecord* record = CreateParticleRecord(static_cast<std::int16_t>(120 + k),
                                                      static_cast<std::int16_t>(45 - k), sprite);
        record->vx = 30.0;
        record->vy = -40.0;
        record->mass = 1e6 * (k + 1);
    }
    PrepareRun();
    const IntegratorStateRecord& s = IntegratorState;
    for (int j = 0; j < 5; ++j) {
        // For j = 0 this is 4: x = 124, y = 41, mass 5e6, image 0x104.
        int placed = 4 - j; // index 0 is the fifth placement
        EXPECT_EQ(s.PosX[j], 120.0 + placed);
        EXPECT_EQ(s.PosY[j], 45.0 - placed);
        EXPECT_EQ(s.PosZ[j], 0.0);
        EXPECT_EQ(s.VelX[j], 30.0);
        EXPECT_EQ(s.VelY[j], -40.0);
        EXPECT_EQ(s.VelZ[j], 0.0);
        EXPECT_EQ(s.Mass[j], 1e6 * (placed + 1));
        EXPECT_EQ(DisplaySnapshot.image[j],
                  reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x100 + placed)));
        EXPECT_EQ(DisplaySnapshot.mask[j],
                  reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x200 + placed)));
        EXPECT_EQ(DisplaySnapshot.bitmapInfo[j].bmWidth, 8 + placed);
    }
}

// A run's start clears everything an earlier run left in the record and in the energy readout,
// whichever way the earlier run was started or ended.
TEST_F(SimulationThread, StartOfARunClearsWhatTheLastRunLeft) {
    PlaceTwoParticlesAtRest();
    PrepareRun();
    // One real cycle dirties the time, the chosen particle and the count; the values below are
    // then planted by hand.
    ASSERT_TRUE(AdvanceOneParticle());
    ASSERT_EQ(IntegratorState.CycleCount, 1);
    IntegratorState.OutputTime = 3.5;
    RunEnergy.frames.Publish(4);
    RunEnergy.measurements.Publish(2);
    RunEnergy.initialEnergy = -7.0;
    EndRun();
    // The end of a run leaves the snapshot allocated, so it is freed here before the next start.
    FreeDisplaySnapshot();

    BeginRun();
    const IntegratorStateRecord& s = IntegratorState;
    EXPECT_EQ(s.ParticleCount, 2);
    // Compared as bits because -0.0 == 0.0 would pass as doubles.
    EXPECT_EQ(Bits(s.CurrentTime), Bits(0.0));
    EXPECT_EQ(Bits(s.OutputTime), Bits(0.0));
    // Index 0 is a real particle, so "none chosen yet" has to be -1.
    EXPECT_EQ(s.CurrentParticle, -1);
    EXPECT_EQ(s.CycleCount, 0);
    EXPECT_FALSE(s.PlanarRun);
    EXPECT_EQ(s.KnownChoice.afterCycle, -1);
    // The OR is 0 only if all three components are +0.0.
    EXPECT_EQ(Bits(s.NewForce[0]) | Bits(s.NewForce[1]) | Bits(s.NewForce[2]), 0u);
    EXPECT_EQ(RunEnergy.frames.Acquire(), 0);
    EXPECT_EQ(RunEnergy.measurements.Acquire(), 0);
    EXPECT_EQ(RunEnergy.initialEnergy, 0.0);
}

TEST_F(SimulationThread, StopFlagDuringTheWaitEndsTheThreadWithoutAnything) {
    // One particle against a target of three keeps the thread waiting.
    SimulationSettings.ParticleTarget = 3;
    PlaceParticle(10, 10, 0, 0, 1e6);
    HANDLE thread = Start();
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(Ended(thread));
    SimulationSettings.StopFlag = 1;
    ASSERT_TRUE(WaitFor([&] { return Ended(thread); }));
    EXPECT_EQ(ExitCode(thread), 0u);
    EXPECT_EQ(BlocksHeld(), 0);
    EXPECT_EQ(SimulationSettings.SnapshotValid, 0);
    EXPECT_EQ(framesDrawn, 0);
    CloseHandle(thread);
}

TEST_F(SimulationThread, RunStartsWhenTheTargetIsLoweredAndLeavesOnlyTheSnapshot) {
    SimulationSettings.ParticleTarget = 3;
    SimulationSettings.Duration = -1.0; // the first frame only
    PlaceParticle(10, 10, 0, 0, 1e6);
    PlaceParticle(90, 10, 0, 0, 1e6);
    HANDLE thread = Start();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(framesDrawn, 0);
    // Two particles are already placed, so lowering the target is all that lets the waiting run
    // start.
    SimulationSettings.ParticleTarget = 2;
    ASSERT_TRUE(WaitFor([&] { return Ended(thread); }));
    EXPECT_EQ(ExitCode(thread), 0u);
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_EQ(writeBacks, 1);
    EXPECT_EQ(SimulationSettings.SnapshotValid, 1);
    EXPECT_EQ(BlocksHeld(), 6); // the six snapshot arrays; the thirty are back
    // The newest particle comes first, so index 1 is the one placed first, at x = 10.
    EXPECT_EQ(ReadSnapshotValue(DisplaySnapshot.x, 1), 10.0);
    FreeDisplaySnapshot();
    EXPECT_EQ(BlocksHeld(), 0);
    EXPECT_EQ(SimulationSettings.SnapshotValid, 0);
    CloseHandle(thread);
}

TEST_F(SimulationThread, StopFlagDuringARunEndsItThroughTheEndSequence) {
    SimulationSettings.ParticleTarget = 2;
    SimulationSettings.OutputInterval = 0.0; // frames for ever
    PlaceParticle(10, 10, 0, 0, 1e6);
    PlaceParticle(90, 10, 0, 0, 1e6);
    HANDLE thread = Start();
    // More than ten frames show that the run is well under way before the flag is set.
    ASSERT_TRUE(WaitFor([] { return framesDrawn > 10; }));
    SimulationSettings.StopFlag = 1;
    ASSERT_TRUE(WaitFor([&] { return Ended(thread); }));
    EXPECT_EQ(ExitCode(thread), 0u);
    EXPECT_EQ(writeBacks, 1);
    EXPECT_EQ(BlocksHeld(), 6);
    CloseHandle(thread);
}

TEST_F(SimulationThread, StopFlagEndsARunThatDrawsNoFrames) {
    SimulationSettings.ParticleTarget = 2;
    // Adding nan makes the next output time nan, and every ordered comparison with nan is false,
    // so no frame falls due and the stop has to be noticed between frames.
    SimulationSettings.OutputInterval = NAN; // no frame after the first
    PlaceParticle(10, 10, 0, 0, 1e6);
    PlaceParticle(90, 10, 0, 0, 1e6);
    HANDLE thread = Start();
    ASSERT_TRUE(WaitFor([] { return framesDrawn == 1; }));
    std::this_thread::sleep_for(20ms);
    SimulationSettings.StopFlag = 1;
    ASSERT_TRUE(WaitFor([&] { return Ended(thread); }));
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_EQ(writeBacks, 1);
    EXPECT_EQ(BlocksHeld(), 6);
    CloseHandle(thread);
}

TEST_F(SimulationThread, ForcedEndInTheMiddleOfARunStillGivesTheWorkingArraysBack) {
    SimulationSettings.ParticleTarget = 40;
    for (int k = 0; k < 40; ++k) {
        // x grows by 10 each time, so no two particles coincide even though y wraps: k = 13 gives
        // (130, 1).
        PlaceParticle(static_cast<std::int16_t>(10 * k), static_cast<std::int16_t>(7 * k % 90), 0,
                      0, 1e6);
    }
    HANDLE thread = Start();
    ASSERT_TRUE(WaitFor([] { return framesDrawn > 3; }));
    // Returns the previous suspend count, 0 for a running thread. The thread is held before it is
    // terminated, so the end falls within the run.
    EXPECT_EQ(SuspendThread(thread), 0u);
    EXPECT_EQ(TerminateThread(thread, 1), TRUE);
    EXPECT_EQ(ExitCode(thread), 1u);
    // The end sequence did not run, yet the working arrays are back and only the six snapshot
    // arrays remain.
    EXPECT_EQ(writeBacks, 0);
    EXPECT_EQ(BlocksHeld(), 6);
    EXPECT_EQ(IntegratorState.PosX, nullptr);
    CloseHandle(thread);
}
