// The playback speed in the whole program: the menu checks the speed chosen last, a run in
// progress draws at most that many frames per second from then on, and Terminate still lets a
// paced run end by itself.
#include "integrator/frame_pacing.h"
#include "integrator/run_hooks.h"
#include "model/identifiers.h"
#include "platform/menu_bar_view.h"
#include "platform/resources.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const int SPEED_COMMANDS[] = {CMD_SPEED_FASTEST, CMD_SPEED_1000, CMD_SPEED_100, CMD_SPEED_25};

// The menu and its bar check `chosen` and none of the other speeds.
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

TEST(PlaybackSpeed, MenuChecksTheChosenSpeedAndARunInProgressFollowsIt) {
    StartProgramSession();
    ASSERT_NE(GetMenu(ProgramMainWindow()), nullptr);
    ExpectChecked(CMD_SPEED_FASTEST); // the start
    EXPECT_EQ(FrameRateLimit(), FRAME_RATE_UNLIMITED);

    struct Case {
        int command;
        int framesPerSecond;
    };
    const Case cases[] = {{CMD_SPEED_25, 25},
                          {CMD_SPEED_1000, 1000},
                          {CMD_SPEED_100, 100},
                          {CMD_SPEED_100, 100}, // chosen again: still the one checked
                          {CMD_SPEED_FASTEST, FRAME_RATE_UNLIMITED}};
    for (const Case& c : cases) {
        ChooseMenuCommand(c.command);
        ExpectChecked(c.command);
        EXPECT_EQ(FrameRateLimit(), c.framesPerSecond) << c.command;
    }

    // A run in progress, drawing as fast as it can, then slowed down and sped up again. Frames
    // never come before their due times, so at 25 per second 300 ms hold at most 7.5 periods and
    // the frame in flight; an unpaced run draws hundreds.
    ASSERT_TRUE(SetupWithTexts({"2", "0.05", "0.01", "0.001", "100000", "1e+06", "10"}));
    PlaceInView(30, 40);
    PlaceInView(70, 40);
    ASSERT_TRUE(PumpMessagesUntil([] { return FramesDrawn() > 50; }));
    ChooseMenuCommand(CMD_SPEED_25);
    EXPECT_LE(FramesDrawnWithin(300), 10);
    ChooseMenuCommand(CMD_SPEED_FASTEST);
    int frames = FramesDrawn();
    EXPECT_TRUE(PumpMessagesUntil([frames] { return FramesDrawn() > frames + 50; }));

    // Terminate during a paced wait: the run sees the stop request and ends by itself, with its
    // write-back, instead of by force after the stop's waits. The speed stays for the next run.
    ChooseMenuCommand(CMD_SPEED_25);
    EXPECT_GE(FramesDrawnWithin(100), 1); // still drawing
    programWriteBack = RunHooks.writeBackPositions;
    RunHooks.writeBackPositions = CountingWriteBack;
    Clock::time_point start = Clock::now();
    ChooseMenuCommand(CMD_TERMINATE);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(writeBacks, 1);
    RunHooks.writeBackPositions = programWriteBack;
    ChooseMenuCommand(CMD_CREATE);
    ExpectChecked(CMD_SPEED_25);
    EXPECT_EQ(FrameRateLimit(), 25);

    ChooseMenuCommand(CMD_SPEED_FASTEST);
    EndProgramSession();
}
