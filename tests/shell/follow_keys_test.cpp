// Following in the whole program: F steps through the three choices, the menu checks the one in
// use, a running run keeps the heaviest body at the view's centre, and a right click in the view
// ends following, its check back at Off.
#include "display/display_windows.h"
#include "display/view_pixels.h"
#include "display/view_zoom.h"
#include "integrator/display_snapshot.h"
#include "model/identifiers.h"
#include "model/simulation_settings.h"
#include "platform/menu_bar_view.h"
#include "platform/resources.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const int FOLLOW_COMMANDS[] = {CMD_FOLLOW_OFF, CMD_FOLLOW_HEAVIEST, CMD_FOLLOW_CENTRE_OF_MASS};

// The menu and its bar check `chosen` and neither of the other follow choices.
void ExpectChecked(int chosen) {
    HWND mainWindow = ProgramMainWindow();
    for (int command : FOLLOW_COMMANDS) {
        bool expected = command == chosen;
        UINT state = GetMenuState(GetMenu(mainWindow), static_cast<UINT>(command), MF_BYCOMMAND);
        ASSERT_NE(state, MENU_ITEM_MISSING) << command;
        EXPECT_EQ((state & MF_CHECKED) != 0, expected) << "chosen " << chosen << ", " << command;
        EXPECT_EQ(IsMenuBarItemShownChecked(mainWindow, static_cast<UINT>(command)) != FALSE,
                  expected)
            << "chosen " << chosen << ", shown " << command;
    }
    EXPECT_EQ(SimulationSettings.FollowMode, chosen);
}

void PressF() {
    SimulateKeyInput(ProgramMainWindow(), WM_KEYDOWN, 'F', 'f', false, false);
    SimulateKeyInput(ProgramMainWindow(), WM_KEYUP, 'F', 'f', false, false);
    PumpPendingMessages();
}

} // namespace

TEST(FollowKeys, FStepsTheChoicesAndARightClickEndsFollowingARun) {
    StartProgramSession();
    ExpectChecked(CMD_FOLLOW_OFF);
    for (int expected : {CMD_FOLLOW_HEAVIEST, CMD_FOLLOW_CENTRE_OF_MASS, CMD_FOLLOW_OFF}) {
        PressF();
        ExpectChecked(expected);
    }
    ChooseMenuCommand(CMD_FOLLOW_HEAVIEST);
    ExpectChecked(CMD_FOLLOW_HEAVIEST);

    // A heavy body and a light one: the run's index 0 is the newest, the heavy one.
    SimulationSettings.ParticleTarget = 2;
    PlaceInView(20, 15);
    SimulationSettings.MassClass = MASS_HEAVY;
    PlaceInView(60, 40);
    ASSERT_TRUE(PumpMessagesUntil([] { return FramesDrawn() > 20; }, 10000));
    ChooseMenuCommand(CMD_SUSPEND);
    int middleX = (ViewRect.right - ViewRect.left) / 2;
    int middleY = (ViewRect.bottom - ViewRect.top) / 2;
    WindowPixel heavy = RunWindowPixel(SnapshotPosition(0));
    EXPECT_LE(std::abs(heavy.x - middleX), 1) << heavy.x << " for " << middleX;
    EXPECT_LE(std::abs(heavy.y - middleY), 1) << heavy.y << " for " << middleY;

    SimulateMouseInput(SimulationViewHandle, WM_RBUTTONDOWN, middleX + 7, middleY - 5, MK_RBUTTON);
    PumpPendingMessages();
    ExpectChecked(CMD_FOLLOW_OFF);
    int recentredX = SimulationSettings.ViewOffset.x;
    int recentredY = SimulationSettings.ViewOffset.y;
    ChooseMenuCommand(CMD_RESUME);
    int frames = FramesDrawn();
    ASSERT_TRUE(PumpMessagesUntil([frames] { return FramesDrawn() > frames + 20; }, 10000));
    EXPECT_EQ(SimulationSettings.ViewOffset.x, recentredX) << "no frame follows any more";
    EXPECT_EQ(SimulationSettings.ViewOffset.y, recentredY);
    EndProgramSession();
}
