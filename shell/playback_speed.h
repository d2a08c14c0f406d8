// The Simulation menu's playback speeds: the most frames per second that a run draws. The scale
// runs in steps of 2 from 1 frame per second to PACE_SCALE_TOP, then as fast as possible; Faster
// and Slower step along it, and three menu items and As Fast as Possible choose a point of it
// directly, the one in use checked in the menu.
#pragma once

#include "platform/win32_types.h"

// The highest paced point of the scale; one step above it is as fast as possible.
constexpr int PACE_SCALE_TOP = 8192;
// The pace the program starts at (the 128 frames per second item): slow enough that ten particles
// clicked at rest at the Setup defaults take seconds on the screen to fall together.
constexpr int WATCHABLE_FRAME_RATE = 128;

// The frame rate a speed command chooses (0: as fast as possible), or -1 for any other command,
// Faster and Slower included.
int FrameRateOfSpeedCommand(int command);
// One step up or down the scale from any frame rate (0: as fast as possible): the nearest point
// above or below it. Faster from the top is as fast as possible, Slower from there is the top;
// the ends stay where they are.
int FasterFrameRate(int framesPerSecond);
int SlowerFrameRate(int framesPerSecond);
// Checks the item of the speed in use in the menu and clears the others (none is checked at a
// pace that has no item).
void ShowPlaybackSpeed(HMENU menu);
// The command's speed (a point, Faster or Slower) for the run in progress and every later one,
// checked in the main window's menu. Interface thread.
void ChoosePlaybackSpeed(HWND mainWindow, int command);
// The same for a pace given in frames per second (0: as fast as possible).
void ChooseFrameRate(HWND mainWindow, int framesPerSecond);
