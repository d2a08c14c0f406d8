// The Follow commands: the follow mode that each frame reads, and the menu's check marks.
#include "shell/follow_mode.h"

#include "display/view_notices.h"
#include "model/identifiers.h"
#include "model/simulation_settings.h"
#include "platform/resources.h"
#include "shell/shell_windows.h"

namespace {

// In the order F steps through them.
const int FollowCommands[] = {CMD_FOLLOW_OFF, CMD_FOLLOW_HEAVIEST, CMD_FOLLOW_CENTRE_OF_MASS};

// The notice passes no window, so the menu is found through ShellWindows. Only the marks are
// redrawn: FollowMode must already hold its new value when this runs.
void ShowFollowModeInMainMenu() {
    ShowFollowMode(GetMenu(ShellWindows.mainWindow));
}

} // namespace

bool IsFollowCommand(int command) {
    for (int follow : FollowCommands) {
        if (follow == command) {
            return true;
        }
    }
    return false;
}

void ShowFollowMode(HMENU menu) {
    // FollowMode holds the command identifier itself, so it is compared with the menu's
    // identifiers directly.
    int inUse = SimulationSettings.FollowMode;
    for (int follow : FollowCommands) {
        UINT mark = follow == inUse ? MF_CHECKED : MF_UNCHECKED;
        CheckMenuItem(menu, static_cast<UINT>(follow), MF_BYCOMMAND | mark);
    }
}

void ChooseFollowMode(HWND mainWindow, int command) {
    // Any other command leaves both the mode and the marks as they are.
    if (!IsFollowCommand(command)) {
        return;
    }
    SimulationSettings.FollowMode = command;
    ShowFollowMode(GetMenu(mainWindow));
}

void StepFollowMode(HWND mainWindow) {
    int count = sizeof FollowCommands / sizeof FollowCommands[0];
    // Off is also the answer when the mode in use is not in the list. The remainder wraps the last
    // entry round: from index 2, (2 + 1) % 3 = 0, which is off again.
    int next = CMD_FOLLOW_OFF;
    for (int k = 0; k < count; ++k) {
        if (FollowCommands[k] == SimulationSettings.FollowMode) {
            next = FollowCommands[(k + 1) % count];
        }
    }
    ChooseFollowMode(mainWindow, next);
}

void WireFollowNotice() {
    ViewNotices.followEnded = ShowFollowModeInMainMenu;
}
