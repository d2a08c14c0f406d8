// The thread commands and Terminate's clean-up against a real simulation thread and a real view.
#include "shell/menu_commands.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/view_state.h"
#include "integrator/display_snapshot.h"
#include "integrator/run_hooks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/thread_control.h"
#include "tests/support/platform_session.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

// Posted before a command: dispatched by a warning box's own loop if one opens, it presses OK.
constexpr UINT ANSWER_WARNING = WM_USER + 60;
// Written by MainProc and read by CommandWarns, which clears it before each command so that an
// earlier answer can't count for a later one.
bool warningShown = false;

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ANSWER_WARNING) {
        // The key's result is the evidence: it is recorded as true only if the simulated Return
        // was accepted, and that is what CommandWarns reports as a box having been open.
        warningShown = SimulateKeyToFront(VK_RETURN, '\r') != FALSE;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test its own main window with a real view as its child, both published in the
// program's global handles. Tests drive the commands by calling HandleMenuCommand directly, and
// TearDown ends whatever thread a test leaves behind.
class MenuCommands : public SettingsTest {
  protected:
    // Window classes stay registered after their windows are destroyed, so they are set up once
    // for the suite and not again for each test.
    static void SetUpTestSuite() {
        StartPlatformForTests();
        RegisterTestWindowClass(SIMULATION_VIEW_CLASS, SimulationViewProc, BLACK_BRUSH);
        RegisterTestWindowClass("MenuCommandsTestMain", MainProc, BLACK_BRUSH);
    }

    void SetUp() override {
        SettingsTest::SetUp();
        mainWindow = CreateWindowExA(0, "MenuCommandsTestMain", "test", WS_OVERLAPPEDWINDOW, 0, 0,
                                     300, 200, nullptr, nullptr, nullptr, nullptr);
        view = CreateWindowExA(0, SIMULATION_VIEW_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 200,
                               100, mainWindow, nullptr, nullptr, nullptr);
        MainWindowHandle = mainWindow;
        SimulationViewHandle = view;
        // The baseline is taken once the windows exist and before any thread or particle does, so
        // a later difference comes from what the test itself started.
        allocatedBefore = SimulationSettings.AllocCount;
    }

    void TearDown() override {
        // Terminate comes first, while the view and both global handles are still valid, because a
        // simulation thread may still be running. For a test that has already ended its thread it
        // does nothing.
        HandleMenuCommand(mainWindow, CMD_TERMINATE);
        DestroyWindow(mainWindow);
        SimulationViewHandle = nullptr;
        MainWindowHandle = nullptr;
        SettingsTest::TearDown();
    }

    // Carries out the command and tells whether it answered with a warning box.
    bool CommandWarns(int command) {
        warningShown = false;
        // The message has to be queued before the command, since a warning box keeps
        // HandleMenuCommand from returning until it is answered. If no box opens, the pumping
        // below dispatches the message instead, so it can't linger and answer the next command's
        // box.
        PostMessageA(mainWindow, ANSWER_WARNING, 0, 0);
        HandleMenuCommand(mainWindow, command);
        PumpPendingMessages();
        return warningShown;
    }

    // Creates the records directly, without mouse input, 30 pixels apart in a row: Place(3) puts
    // them at x = 20, 50 and 80, all at y = 40. Each call begins at 20 again.
    static void Place(int count) {
        for (int k = 0; k < count; ++k) {
            CreateParticleRecord(static_cast<std::int16_t>(20 + 30 * k), 40, SpriteEntry{});
        }
    }

    // Gives STILL_ACTIVE as long as the thread runs. It needs the handle to be held still, so call
    // it before Terminate.
    static DWORD ExitCode() {
        DWORD code = 0;
        GetExitCodeThread(SimulationThreadHandle, &code);
        return code;
    }

    // The suspension count the menu left, read without changing it.
    static DWORD SuspensionCount() {
        // SuspendThread returns the count from before its own step, and ResumeThread undoes that
        // step. With one suspension from the menu, it returns 1 while raising the count to 2, then
        // the count drops back to 1.
        DWORD count = SuspendThread(SimulationThreadHandle);
        ResumeThread(SimulationThreadHandle);
        return count;
    }

    // The allocation count is compared with the fixture's baseline and not with zero, so blocks
    // that were already there don't matter.
    void ExpectEverythingGivenBack() const {
        EXPECT_EQ(SimulationThreadHandle.load(), nullptr);
        EXPECT_EQ(SimulationSettings.PlacedCount, 0);
        EXPECT_EQ(SimulationSettings.SnapshotValid, 0);
        EXPECT_EQ(SimulationSettings.AllocCount, allocatedBefore);
    }

    HWND mainWindow = nullptr;
    HWND view = nullptr;
    int allocatedBefore = 0;
};

} // namespace

TEST_F(MenuCommands, SuspendAndResumeStepTheCountOnceEachWhateverIsRepeated) {
    ASSERT_TRUE(StartSimulationThread());
    HandleMenuCommand(mainWindow, CMD_SUSPEND);
    HandleMenuCommand(mainWindow, CMD_SUSPEND);
    EXPECT_EQ(RunState, RUN_STATE_SUSPENDED);
    // Windows counts every SuspendThread, so a second one from the repeated command would show as
    // 2 here and one Resume would no longer set the thread going.
    EXPECT_EQ(SuspensionCount(), 1u);
    HandleMenuCommand(mainWindow, CMD_RESUME);
    HandleMenuCommand(mainWindow, CMD_RESUME);
    EXPECT_EQ(RunState, RUN_STATE_RUNNING);
    EXPECT_EQ(SuspensionCount(), 0u);
}

TEST_F(MenuCommands, TerminateDuringTheWaitGivesEveryRecordBack) {
    ASSERT_TRUE(StartSimulationThread());
    Place(3);
    HandleMenuCommand(mainWindow, CMD_TERMINATE);
    ExpectEverythingGivenBack();
    HandleMenuCommand(mainWindow, CMD_TERMINATE); // no thread: nothing happens
    ExpectEverythingGivenBack();
}

TEST_F(MenuCommands, TerminateAfterARunOrDuringOneGivesEveryBlockBack) {
    // The negative duration lets the run end after its first frame, while 1e10 keeps it going
    // until Terminate arrives.
    struct Case {
        const char* when;
        double duration;
    } cases[] = {{"after a run that ended by itself", -1.0}, {"during a run", 1e10}};
    for (const Case& c : cases) {
        SimulationSettings.Duration = c.duration;
        SimulationSettings.ParticleTarget = 2;
        // Terminate leaves StopFlag at 1, and this loop starts its thread directly instead of
        // through Create, so the second pass has to clear the flag itself.
        SimulationSettings.StopFlag = 0;
        ASSERT_TRUE(StartSimulationThread()) << c.when;
        Place(2);
        // A valid snapshot shows that the run has begun; without this wait Terminate could meet
        // the thread before its run.
        ASSERT_TRUE(PumpMessagesUntil([] { return SimulationSettings.SnapshotValid != 0; }))
            << c.when;
        // The first case also waits for the thread's exit, or it could turn into a second "during
        // a run" case.
        if (c.duration < 0) {
            ASSERT_TRUE(PumpMessagesUntil([] { return ExitCode() != STILL_ACTIVE; })) << c.when;
        }
        HandleMenuCommand(mainWindow, CMD_TERMINATE);
        ExpectEverythingGivenBack();
    }
}

// The last particle's vector drag is open when the thread is stopped, by Terminate or by the
// program's end: the drag's suspension goes back only once StopFlag is set, so the thread ends
// by itself at once and starts no run with the half-placed particle.
std::atomic<bool> runStarted{false};

TEST_F(MenuCommands, StopDuringTheLastVectorDragEndsTheThreadWithoutARun) {
    struct Case {
        const char* stop;
        void (*carryOut)(HWND mainWindow);
    } cases[] = {
        {"Terminate", [](HWND main) { HandleMenuCommand(main, CMD_TERMINATE); }},
        {"the program's end", [](HWND) { StopSimulationThread(FORCED_EXIT_AT_SHUTDOWN); }},
    };
    RunHooks.particlesLoaded = [] { runStarted = true; };
    for (const Case& c : cases) {
        runStarted = false;
        SimulationSettings.StopFlag = 0;
        SimulationSettings.ParticleTarget = 2;
        SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
        ASSERT_TRUE(StartSimulationThread()) << c.stop;
        HANDLE thread = SimulationThreadHandle;
        Place(1);
        // This press places the second of two particles, so the target is reached while the drag
        // is still open. No button release follows, which leaves the stop to close the drag.
        SimulateMouseInput(view, WM_LBUTTONDOWN, 80, 40, MK_LBUTTON); // held down
        PumpPendingMessages();
        ASSERT_EQ(SimulationSettings.PlacedCount, 2) << c.stop;
        ASSERT_TRUE(SimulationViewState.VectorPlacing) << c.stop;

        auto start = std::chrono::steady_clock::now();
        c.carryOut(mainWindow);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000))
            << c.stop << ": ended within the first wait";
        EXPECT_FALSE(runStarted) << c.stop;
        EXPECT_FALSE(SimulationViewState.VectorPlacing) << c.stop;
        if (SimulationThreadHandle.load() != nullptr) { // the program's end keeps the handle
            // Starting from STILL_ACTIVE means that a failed query can't pass for the exit code 0
            // expected below.
            DWORD code = STILL_ACTIVE;
            EXPECT_TRUE(GetExitCodeThread(thread, &code));
            EXPECT_EQ(code, 0u) << c.stop << ": ended by itself";
            // Terminate releases the handle and blocks that the program's end left, so the same
            // final check fits both cases.
            HandleMenuCommand(mainWindow, CMD_TERMINATE);
        }
        ExpectEverythingGivenBack();
    }
    // The hooks are global, so they are emptied here to keep later tests from calling this one's.
    RunHooks = {};
}

TEST_F(MenuCommands, CreateAfterTerminateStartsAFreshThread) {
    ASSERT_TRUE(StartSimulationThread());
    HandleMenuCommand(mainWindow, CMD_SUSPEND);
    // A nonzero offset makes the reset by Create visible further down.
    SimulationSettings.ViewOffset.x = 7;
    HandleMenuCommand(mainWindow, CMD_TERMINATE); // suspended from the menu: ended at once
    EXPECT_EQ(RunState, RUN_STATE_SUSPENDED);     // left as it was
    EXPECT_EQ(SimulationSettings.StopFlag, 1);
    HandleMenuCommand(mainWindow, CMD_CREATE);
    ASSERT_NE(SimulationThreadHandle.load(), nullptr);
    EXPECT_EQ(SimulationSettings.StopFlag, 0);
    EXPECT_EQ(RunState, RUN_STATE_RUNNING);
    EXPECT_EQ(SimulationSettings.ViewOffset.x, 0);
    EXPECT_EQ(ExitCode(), STILL_ACTIVE);
}

TEST_F(MenuCommands, CommandsThatDoNotApplyWarnAndChangeNothing) {
    const int threadCommands[] = {CMD_SUSPEND, CMD_RESUME, CMD_INCREASE_PRIORITY,
                                  CMD_DECREASE_PRIORITY};
    // RunState outlives a thread, as Terminate doesn't reset it, so it is set here to give the
    // checks in the loop a known start.
    RunState = RUN_STATE_RUNNING;
    for (int command : threadCommands) {
        EXPECT_TRUE(CommandWarns(command)) << "no thread, command " << command;
        EXPECT_EQ(RunState, RUN_STATE_RUNNING);
    }
    EXPECT_FALSE(CommandWarns(CMD_TERMINATE)); // no thread: nothing, and no message

    ASSERT_TRUE(StartSimulationThread());
    HANDLE thread = SimulationThreadHandle;
    EXPECT_TRUE(CommandWarns(CMD_CREATE)); // a thread exists
    // The unchanged handle shows that the refused Create did not replace the running thread.
    EXPECT_EQ(SimulationThreadHandle.load(), thread);
    EXPECT_FALSE(CommandWarns(CMD_SUSPEND));
    EXPECT_EQ(RunState, RUN_STATE_SUSPENDED);
}

TEST_F(MenuCommands, FinishedThreadStillExistsForTheMenu) {
    SimulationSettings.Duration = -1.0; // the run ends after its first frame
    SimulationSettings.ParticleTarget = 1;
    ASSERT_TRUE(StartSimulationThread());
    Place(1);
    // From here on the thread has finished but its handle is still held, and the menu goes by the
    // handle: Create is refused, while Suspend and Resume still change RunState without a warning.
    ASSERT_TRUE(PumpMessagesUntil([] { return ExitCode() != STILL_ACTIVE; }));
    EXPECT_TRUE(CommandWarns(CMD_CREATE)); // its handle is still held
    EXPECT_FALSE(CommandWarns(CMD_SUSPEND));
    EXPECT_EQ(RunState, RUN_STATE_SUSPENDED);
    EXPECT_FALSE(CommandWarns(CMD_RESUME));
    EXPECT_EQ(RunState, RUN_STATE_RUNNING);
    HandleMenuCommand(mainWindow, CMD_TERMINATE);
    ExpectEverythingGivenBack();
    EXPECT_FALSE(CommandWarns(CMD_CREATE));
    EXPECT_NE(SimulationThreadHandle.load(), nullptr);
}
