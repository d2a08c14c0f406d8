// Menu 1, the main window's menu bar. No item is ever disabled or checked.
#include "resources/program_tables.h"

namespace {
const MenuItemTemplate MainMenuItems[] = {
    {0, "&File", 0},
    {1, "&Exit", 101},
    {0, "&Configure", 0},
    {1, "&Setup", 107},
    {0, "&Simulation", 0},
    {1, "&Suspend", 102},
    {1, "&Resume", 103},
    {1, nullptr, 0},
    {1, "&Increase Priority", 104},
    {1, "&Decrease Priority", 105},
    {1, nullptr, 0},
    {1, "&Create", 109},
    {1, "&Terminate", 108},
    {0, "&About", 0},
    {1, "&About", 106},
};
} // namespace

const MenuResource ProgramMenus[] = {
    {1, MainMenuItems, sizeof MainMenuItems / sizeof MainMenuItems[0]},
};
const SIZE_T ProgramMenuCount = 1;
