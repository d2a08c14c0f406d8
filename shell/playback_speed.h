// The Simulation menu's playback speeds: the most frames per second that a run draws, chosen by
// four commands, the one in use checked in the menu.
#pragma once

#include "platform/win32_types.h"

// The frame rate a speed command chooses (0: as fast as possible), or -1 for any other command.
int FrameRateOfSpeedCommand(int command);
// Checks the item of the speed in use in the menu and clears the other three.
void ShowPlaybackSpeed(HMENU menu);
// The command's speed for the run in progress and every later one, checked in the main window's
// menu. Interface thread.
void ChoosePlaybackSpeed(HWND mainWindow, int command);
