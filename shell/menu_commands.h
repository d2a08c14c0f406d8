// The menu: its command identifiers and what each command does to the simulation thread, the
// placed particles, the view and the display snapshot.
#pragma once

#include "platform/win32_types.h"

constexpr int CMD_EXIT = 101;
constexpr int CMD_SUSPEND = 102;
constexpr int CMD_RESUME = 103;
constexpr int CMD_INCREASE_PRIORITY = 104;
constexpr int CMD_DECREASE_PRIORITY = 105;
constexpr int CMD_ABOUT = 106;
constexpr int CMD_SETUP = 107;
constexpr int CMD_TERMINATE = 108;
constexpr int CMD_CREATE = 109;

// The two warnings, shown in a box owned by the view.
inline constexpr char WARNING_CAPTION[] = "Warning";
inline constexpr char NO_THREAD_WARNING[] = "The simulation thread has been terminated";
inline constexpr char THREAD_EXISTS_WARNING[] = "There is already an active simulation thread";

// Carries out one menu command on the interface thread; unknown identifiers are ignored.
void HandleMenuCommand(HWND mainWindow, int command);
