// The Simulation menu's Follow choices: off, the heaviest body or the centre of mass, the one in
// use checked in the menu, and F to step through them. Interface thread.
#pragma once

#include "platform/win32_types.h"

// Whether the command is one of the three Follow choices.
bool IsFollowCommand(int command);
// Checks the item of the follow mode in use in the menu and clears the other two.
void ShowFollowMode(HMENU menu);
// The command's follow mode from the next frame on, checked in the main window's menu.
void ChooseFollowMode(HWND mainWindow, int command);
// F: off, then the heaviest body, then the centre of mass, then off again.
void StepFollowMode(HWND mainWindow);
// The menu's check follows when recentring or Fit All ends following.
void WireFollowNotice();
