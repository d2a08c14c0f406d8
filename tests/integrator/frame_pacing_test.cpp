// The playback speed: a paced run computes the same bits as an unpaced one, keeps its frames'
// due times without catching up, and leaves its waits at once for StopFlag, Terminate, Suspend
// and a new speed.
#include "integrator/frame_pacing.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"
#include "tests/integrator/integrator_fixture.h"
#include "tests/support/thread_exit.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the frame hook does on a given frame (counted from 0): choose a speed, hold the frame up,
// or set StopFlag while it is drawn.
struct FramePlan {
    int speedFrom[8][2] = {}; // frame, speed; unused rows have frame 0 and speed 0 after row 0
    int speedChanges = 0;
    int stallFrame = -1;
    std::chrono::milliseconds stall{0};
    int stopAtFrame = -1;
};

FramePlan plan;
std::vector<std::uint64_t> framePositions; // particle 0's x and y of each frame, as bits
std::atomic<int> framesDrawn{0};

void PlannedFrame() {
    int frame = framesDrawn.load();
    for (int k = 0; k < plan.speedChanges; ++k) {
        if (plan.speedFrom[k][0] == frame) {
            SetFrameRateLimit(plan.speedFrom[k][1]);
        }
    }
    if (PredictFrame() && IntegratorState.ParticleCount > 0) {
        framePositions.push_back(Bits(SnapshotPosition(0, 0)));
        framePositions.push_back(Bits(SnapshotPosition(0, 1)));
    }
    if (frame == plan.stallFrame) {
        std::this_thread::sleep_for(plan.stall);
    }
    if (frame == plan.stopAtFrame) {
        SimulationSettings.StopFlag = 1;
    }
    framesDrawn.fetch_add(1);
}

class FramePacing : public IntegratorTest {
  protected:
    void SetUp() override {
        IntegratorTest::SetUp();
        plan = FramePlan{};
        framePositions.clear();
        framesDrawn = 0;
        RunHooks.drawFrame = PlannedFrame;
    }
    void TearDown() override {
        SetFrameRateLimit(FRAME_RATE_UNLIMITED);
        IntegratorTest::TearDown();
    }
};

struct RunResult {
    std::vector<std::uint64_t> frames;
    std::vector<std::uint64_t> final;
    long long cycles = 0;
};

// One run of the placed particles on this thread, and what it left in the snapshot.
RunResult RunAndRecord() {
    framePositions.clear();
    framesDrawn = 0;
    RunIntegration();
    RunResult result;
    result.frames = framePositions;
    result.cycles = IntegratorState.CycleCount;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            result.final.push_back(Bits(SnapshotPosition(j, axis)));
        }
    }
    FreeDisplaySnapshot();
    return result;
}

} // namespace

TEST_F(FramePacing, PacedRunComputesTheSameBitsAsAnUnpacedOne) {
    PlaceScatteredParticles(6);
    SimulationSettings.ParticleTarget = 6;
    SimulationSettings.Duration = 0.0145;
    RunResult unpaced = RunAndRecord();
    ASSERT_GT(unpaced.frames.size(), 20u);

    // Paced from the start, and the speed changed on the way, as the menu and its Faster and
    // Slower steps may change it: points of the scale, a pace a scenario may give, and none.
    plan.speedChanges = 4;
    int changes[4][2] = {{0, 100}, {5, 1024}, {10, 32}, {12, FRAME_RATE_UNLIMITED}};
    for (int k = 0; k < 4; ++k) {
        plan.speedFrom[k][0] = changes[k][0];
        plan.speedFrom[k][1] = changes[k][1];
    }
    Clock::time_point start = Clock::now();
    RunResult paced = RunAndRecord();
    // A speed chosen during frame k applies from the wait before frame k + 1; frame 1 anchors
    // the schedule. It was paced: frames 2 to 5 at 10 ms, 6 to 10 at 1/1024 s, 11 and 12 at
    // 1/32 s.
    EXPECT_GE(Clock::now() - start, 4 * 10ms + 5 * 976us + 2 * 31ms);
    EXPECT_EQ(paced.frames, unpaced.frames);
    EXPECT_EQ(paced.final, unpaced.final);
    EXPECT_EQ(paced.cycles, unpaced.cycles);
}

// Lower bounds only: a frame never comes before its due time, whatever the machine's load.
TEST_F(FramePacing, FramesKeepTheirDueTimesAndALateFrameDoesNotCatchUp) {
    struct Case {
        const char* name;
        int stallFrame;
        std::chrono::milliseconds stall;
        std::chrono::milliseconds atLeast;
    };
    const Case cases[] = {
        // Twenty frames at 100 per second: the last due 190 ms after the first.
        {"on time", -1, 0ms, 190ms},
        // Frame 5 (due at 50 ms) takes 60 ms more: frame 6 starts the schedule again at 110 ms
        // or later, and frame 19 is due 130 ms after it; catching up would draw it at 190 ms.
        {"late", 5, 60ms, 240ms},
    };
    PlaceTwoParticlesAtRest();
    SimulationSettings.ParticleTarget = 2;
    for (const Case& c : cases) {
        SimulationSettings.StopFlag = 0;
        SetFrameRateLimit(100);
        plan.stallFrame = c.stallFrame;
        plan.stall = c.stall;
        plan.stopAtFrame = 19;
        Clock::time_point start = Clock::now();
        RunAndRecord();
        EXPECT_GE(Clock::now() - start, c.atLeast) << c.name;
        EXPECT_EQ(framesDrawn, 20) << c.name;
    }
}

// At one frame per second the thread waits about a second for its second frame; each of these
// must act well within the 100 ms in which Terminate expects a run to end by itself.
TEST_F(FramePacing, WaitForTheNextFrameGivesWayAtOnce) {
    enum Action { STOP_FLAG, TERMINATE, SUSPEND, FASTER };
    const Action actions[] = {STOP_FLAG, TERMINATE, SUSPEND, FASTER};
    const char* names[] = {"StopFlag", "Terminate", "Suspend", "faster"};
    SimulationSettings.ParticleTarget = 2;
    SimulationSettings.OutputInterval = 0.0; // frames for ever
    for (Action action : actions) {
        const char* name = names[action];
        FreeParticleList(); // a run keeps the list it took
        PlaceTwoParticlesAtRest();
        SimulationSettings.StopFlag = 0;
        SetFrameRateLimit(1);
        framesDrawn = 0;
        HANDLE thread = CreateThread(nullptr, 0, SimulationThreadStart, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_TRUE(WaitFor([] { return framesDrawn == 1; })) << name;
        std::this_thread::sleep_for(20ms); // well into the wait
        Clock::time_point start = Clock::now();
        switch (action) {
        case STOP_FLAG:
            SimulationSettings.StopFlag = 1;
            EXPECT_TRUE(WaitFor([&] { return Ended(thread); }, 100ms)) << name;
            EXPECT_EQ(ExitCode(thread), 0u);
            break;
        case TERMINATE:
            EXPECT_EQ(TerminateThread(thread, 7), TRUE);
            EXPECT_LT(Clock::now() - start, 100ms) << name;
            EXPECT_EQ(ExitCode(thread), 7u);
            EXPECT_EQ(IntegratorState.PosX, nullptr); // the working arrays are back
            break;
        case SUSPEND:
            EXPECT_EQ(SuspendThread(thread), 0u);
            EXPECT_LT(Clock::now() - start, 100ms) << name;
            EXPECT_EQ(ResumeThread(thread), 1u);
            break;
        case FASTER:
            SetFrameRateLimit(FRAME_RATE_UNLIMITED);
            EXPECT_TRUE(WaitFor([] { return framesDrawn > 1; }, 100ms)) << name;
            break;
        }
        SimulationSettings.StopFlag = 1;
        ASSERT_TRUE(WaitFor([&] { return Ended(thread); })) << name;
        CloseHandle(thread);
        FreeDisplaySnapshot();
    }
}
