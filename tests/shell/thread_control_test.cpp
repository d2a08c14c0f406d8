// The simulation thread's start and the stop sequence's waits and exit codes, on real threads.
#include "shell/thread_control.h"

#include "display/display_windows.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ThreadControl : public SettingsTest {
  protected:
    void TearDown() override {
        // Stopping leaves the handle open, so it is closed here, whatever way the test ended its
        // thread. A thread still alive must be gone before the settings it works on are torn down.
        if (HANDLE thread = SimulationThreadHandle) {
            TerminateThread(thread, 0);
            CloseHandle(thread);
            SimulationThreadHandle = nullptr;
        }
        SettingsTest::TearDown();
    }
};

DWORD ExitCode(HANDLE thread) {
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

// A thread that pays no attention to StopFlag.
DWORD IgnoreStopRequests(LPVOID) {
    for (;;) {
        Sleep(1);
    }
}

} // namespace

TEST_F(ThreadControl, StartedThreadWaitsAtBelowNormalAndEndsByItselfOnStop) {
    // The offset and zoom get values other than zero so that their reset by the start can be seen.
    SimulationSettings.ViewOffset.x = 12;
    SimulationSettings.ViewOffset.y = -3;
    SimulationSettings.ViewZoom.exponent = 2;
    SimulationSettings.ViewZoom.shiftX = -40;
    SimulationSettings.ViewZoom.shiftY = 25;
    ASSERT_TRUE(StartSimulationThread());
    HANDLE thread = SimulationThreadHandle;
    EXPECT_EQ(RunState, RUN_STATE_RUNNING);
    EXPECT_EQ(SimulationSettings.ViewOffset.x, 0);
    EXPECT_EQ(SimulationSettings.ViewOffset.y, 0);
    EXPECT_EQ(SimulationSettings.ViewZoom.exponent, 0) << "the zoom goes back with the offset";
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftX, 0);
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftY, 0);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    // Gives the thread time to run, so that one which ended at once instead of waiting would be
    // noticed.
    Sleep(20);
    EXPECT_EQ(ExitCode(thread), STILL_ACTIVE); // waiting for particles

    auto start = Clock::now();
    StopSimulationThread(FORCED_EXIT_AT_TERMINATE);
    EXPECT_LT(Clock::now() - start, 1000ms); // ended within the first 100 ms
    EXPECT_EQ(SimulationSettings.StopFlag, 1);
    // Zero shows that the thread returned by itself, because a forced end would leave
    // FORCED_EXIT_AT_TERMINATE.
    EXPECT_EQ(ExitCode(thread), 0u);
    EXPECT_EQ(SimulationThreadHandle.load(), thread); // the handle stays open
}

TEST_F(ThreadControl, RunningThreadThatDoesNotEndIsEndedWithTheForcedCodeAfterItsWaits) {
    // This thread does not come from StartSimulationThread, so the handle and the run state that
    // the stop works from are set by hand.
    SimulationThreadHandle = CreateThread(nullptr, 0, IgnoreStopRequests, nullptr, 0, nullptr);
    RunState = RUN_STATE_RUNNING;
    auto start = Clock::now();
    StopSimulationThread(FORCED_EXIT_AT_TERMINATE);
    // Only a lower bound, since a busy machine may take longer.
    EXPECT_GE(Clock::now() - start, 1100ms);
    EXPECT_EQ(ExitCode(SimulationThreadHandle), FORCED_EXIT_AT_TERMINATE);
}

TEST_F(ThreadControl, ThreadSuspendedFromTheMenuIsEndedAtOnceWithCodeZero) {
    ASSERT_TRUE(StartSimulationThread());
    SuspendThread(SimulationThreadHandle);
    // SuspendThread knows nothing of RunState, so the test sets it as the menu would. A suspended
    // thread can't react to StopFlag, and waiting for it would only lose time.
    RunState = RUN_STATE_SUSPENDED;
    auto start = Clock::now();
    StopSimulationThread(FORCED_EXIT_AT_SHUTDOWN);
    EXPECT_LT(Clock::now() - start, 1000ms);
    EXPECT_EQ(ExitCode(SimulationThreadHandle), 0u);
}

TEST_F(ThreadControl, StopWithoutAThreadOnlySetsTheFlag) {
    SimulationThreadHandle = nullptr;
    StopSimulationThread(FORCED_EXIT_AT_TERMINATE);
    EXPECT_EQ(SimulationSettings.StopFlag, 1);
}
