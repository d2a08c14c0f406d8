// Menu 1, the main window's menu bar. No item is ever disabled; the playback speed in use is
// checked, and so are the follow mode and Merge on Contact while merging is on.
#include "resources/program_tables.h"

#include "model/identifiers.h"

namespace {
const MenuItemTemplate MainMenuItems[] = {
    {0, "&File", 0},
    {1, "&Open Scenario...", CMD_OPEN_SCENARIO},
    {1, "&Save Scenario...", CMD_SAVE_SCENARIO},
    {1, "Save &Picture...", CMD_SAVE_PICTURE},
    {1, nullptr, 0},
    {1, "&Exit", CMD_EXIT},
    {0, "&Configure", 0},
    {1, "&Setup", CMD_SETUP},
    {0, "&Simulation", 0},
    {1, "&Suspend\tSpace", CMD_SUSPEND},
    {1, "&Resume\tSpace", CMD_RESUME},
    {1, nullptr, 0},
    {1, "&Increase Priority", CMD_INCREASE_PRIORITY},
    {1, "&Decrease Priority", CMD_DECREASE_PRIORITY},
    {1, nullptr, 0},
    {1, "&Create", CMD_CREATE},
    {1, "&Terminate", CMD_TERMINATE},
    {1, "Run A&gain\tCtrl+R", CMD_RUN_AGAIN},
    {1, "&New Run\tCtrl+N", CMD_NEW_RUN},
    {1, nullptr, 0},
    {1, "As &Fast as Possible", CMD_SPEED_FASTEST},
    {1, "&1024 Frames per Second", CMD_SPEED_1024},
    {1, "12&8 Frames per Second", CMD_SPEED_128},
    {1, "&32 Frames per Second", CMD_SPEED_32},
    {1, "Fast&er\t+", CMD_SPEED_FASTER},
    {1, "S&lower\t-", CMD_SPEED_SLOWER},
    {1, nullptr, 0},
    {1, "Fit &All\tHome", CMD_FIT_ALL},
    {1, "Follo&w", 0},
    {2, "Follow &Off\tF", CMD_FOLLOW_OFF},
    {2, "Follow &Heaviest Body\tF", CMD_FOLLOW_HEAVIEST},
    {2, "Follow &Centre of Mass\tF", CMD_FOLLOW_CENTRE_OF_MASS},
    {1, nullptr, 0},
    {1, "&Merge on Contact", CMD_MERGE_ON_CONTACT},
    {0, "&About", 0},
    {1, "&About", CMD_ABOUT},
};
} // namespace

const MenuResource ProgramMenus[] = {
    {MENU_MAIN, MainMenuItems, sizeof MainMenuItems / sizeof MainMenuItems[0]},
};
// A literal, not a sizeof: a second menu needs it raised to 2.
const SIZE_T ProgramMenuCount = 1;
