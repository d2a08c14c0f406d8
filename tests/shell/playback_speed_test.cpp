// The playback speed in the whole program: the watchable pace it starts at, the scale's steps by
// Faster and Slower (the menu's and the keys'), Space for Suspend and Resume, the menu checks the
// speed chosen last, a run in progress draws at most that many frames per second from then on,
// and Terminate still lets a paced run end by itself.
#include "integrator/frame_pacing.h"
#include "integrator/run_hooks.h"
#include "model/identifiers.h"
#include "platform/menu_bar_view.h"
#include "platform/resources.h"
#include "platform/simulated_input.h"
#include "shell/playback_speed.h"
#include "shell/thread_control.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const int SPEED_COMMANDS[] = {CMD_SPEED_FASTEST, CMD_SPEED_1024, CMD_SPEED_128, CMD_SPEED_32};

// The menu and its bar check `chosen` (0: none) and none of the other speeds.
void ExpectChecked(int chosen) {
    HWND mainWindow = ProgramMainWindow();
    HMENU menu = GetMenu(mainWindow);
    for (int command : SPEED_COMMANDS) {
        bool expected = command == chosen;
        UINT state = GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND);
        ASSERT_NE(state, MENU_ITEM_MISSING) << command;
        EXPECT_EQ((state & MF_CHECKED) != 0, expected) << "chosen " << chosen << ", " << command;
        EXPECT_EQ(IsMenuBarItemShownChecked(mainWindow, static_cast<UINT>(command)) != FALSE,
                  expected)
            << "chosen " << chosen << ", shown " << command;
    }
}

// The frames drawn while the interface thread runs for `milliseconds`.
int FramesDrawnWithin(int milliseconds) {
    int before = FramesDrawn();
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    PumpMessagesUntil([end] { return Clock::now() >= end; }, milliseconds + 1000);
    return FramesDrawn() - before;
}

std::atomic<int> writeBacks{0};
void (*programWriteBack)() = nullptr;
void CountingWriteBack() {
    writeBacks.fetch_add(1);
    programWriteBack();
}

} // namespace

TEST(PlaybackSpeed, ScaleStepsByTwoBetweenOneFramePerSecondAndAsFastAsPossible) {
    struct Case {
        int from, faster, slower;
    };
    const Case cases[] = {
        {1, 2, 1}, // the bottom stays
        {2, 4, 1},
        {32, 64, 16},
        {128, 256, 64},
        {1024, 2048, 512},
        {PACE_SCALE_TOP, FRAME_RATE_UNLIMITED, PACE_SCALE_TOP / 2},
        {FRAME_RATE_UNLIMITED, FRAME_RATE_UNLIMITED, PACE_SCALE_TOP}, // the top stays
        // A scenario's pace off the scale steps to the nearest points about it.
        {3, 4, 2},
        {100, 128, 64},
        {1000, 1024, 512},
        {20000, FRAME_RATE_UNLIMITED, PACE_SCALE_TOP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FasterFrameRate(c.from), c.faster) << c.from;
        EXPECT_EQ(SlowerFrameRate(c.from), c.slower) << c.from;
    }
}

void PressKey(WPARAM key) {
    SimulateKeyInput(ProgramMainWindow(), WM_KEYDOWN, key, 0, false, false);
    PumpPendingMessages();
}

TEST(PlaybackSpeed, MenuChecksTheChosenSpeedAndARunInProgressFollowsIt) {
    StartProgramSession();
    ASSERT_NE(GetMenu(ProgramMainWindow()), nullptr);
    EXPECT_EQ(FrameRateAtProgramStart(), WATCHABLE_FRAME_RATE); // the program's start
    ExpectChecked(CMD_SPEED_FASTEST);                           // the session's
    EXPECT_EQ(FrameRateLimit(), FRAME_RATE_UNLIMITED);

    // The fixed items, and Faster and Slower from the menu and by their keys, which land on the
    // fixed items' points too.
    struct Case {
        int command; // or a key
        bool key;
        int framesPerSecond;
        int checked;
    };
    const Case cases[] = {{CMD_SPEED_32, false, 32, CMD_SPEED_32},
                          {CMD_SPEED_1024, false, 1024, CMD_SPEED_1024},
                          {CMD_SPEED_128, false, 128, CMD_SPEED_128},
                          {CMD_SPEED_128, false, 128, CMD_SPEED_128}, // chosen again: still checked
                          {CMD_SPEED_SLOWER, false, 64, 0},
                          {VK_OEM_MINUS, true, 32, CMD_SPEED_32},
                          {VK_OEM_PLUS, true, 64, 0},
                          {CMD_SPEED_FASTER, false, 128, CMD_SPEED_128},
                          {CMD_SPEED_FASTEST, false, FRAME_RATE_UNLIMITED, CMD_SPEED_FASTEST},
                          {VK_OEM_MINUS, true, PACE_SCALE_TOP, 0},
                          {VK_OEM_PLUS, true, FRAME_RATE_UNLIMITED, CMD_SPEED_FASTEST}};
    for (const Case& c : cases) {
        if (c.key) {
            PressKey(static_cast<WPARAM>(c.command));
        } else {
            ChooseMenuCommand(c.command);
        }
        ExpectChecked(c.checked);
        EXPECT_EQ(FrameRateLimit(), c.framesPerSecond) << c.command;
    }

    // A run in progress, drawing as fast as it can, then slowed down and sped up again. Frames
    // never come before their due times, so at 25 per second 300 ms hold at most 7.5 periods and
    // the frame in flight; an unpaced run draws hundreds.
    ASSERT_TRUE(SetupWithTexts({"2", "0.05", "0.01", "0.001", "100000", "1e+06", "10"}));
    PlaceInView(30, 40);
    PlaceInView(70, 40);
    ASSERT_TRUE(PumpMessagesUntil([] { return FramesDrawn() > 50; }));
    ChooseMenuCommand(CMD_SPEED_32);
    EXPECT_LE(FramesDrawnWithin(300), 12);
    ChooseMenuCommand(CMD_SPEED_FASTEST);
    int frames = FramesDrawn();
    EXPECT_TRUE(PumpMessagesUntil([frames] { return FramesDrawn() > frames + 50; }));

    // Space suspends the run, as Suspend does, and again resumes it.
    PressKey(VK_SPACE);
    EXPECT_EQ(RunState, RUN_STATE_SUSPENDED);
    FramesDrawnWithin(50); // a frame in flight
    EXPECT_EQ(FramesDrawnWithin(200), 0);
    PressKey(VK_SPACE);
    EXPECT_EQ(RunState, RUN_STATE_RUNNING);
    frames = FramesDrawn();
    EXPECT_TRUE(PumpMessagesUntil([frames] { return FramesDrawn() > frames + 50; }));

    // Terminate during a paced wait: the run sees the stop request and ends by itself, with its
    // write-back, instead of by force after the stop's waits. The speed stays for the next run.
    ChooseMenuCommand(CMD_SPEED_32);
    EXPECT_GE(FramesDrawnWithin(100), 1); // still drawing
    programWriteBack = RunHooks.writeBackPositions;
    RunHooks.writeBackPositions = CountingWriteBack;
    Clock::time_point start = Clock::now();
    ChooseMenuCommand(CMD_TERMINATE);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(writeBacks, 1);
    RunHooks.writeBackPositions = programWriteBack;
    ChooseMenuCommand(CMD_CREATE);
    ExpectChecked(CMD_SPEED_32);
    EXPECT_EQ(FrameRateLimit(), 32);

    // Without a thread, Space does nothing (no box asks for one).
    ChooseMenuCommand(CMD_TERMINATE);
    PressKey(VK_SPACE);
    EXPECT_TRUE(InterfaceAnswersWithin(1000));
    ChooseMenuCommand(CMD_CREATE);

    ChooseMenuCommand(CMD_SPEED_FASTEST);
    EndProgramSession();
}
