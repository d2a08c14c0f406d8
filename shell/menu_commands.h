// The menu: its command identifiers and what each command does to the simulation thread, the
// placed particles, the view and the display snapshot.
#pragma once

#include "model/identifiers.h"
#include "platform/win32_types.h"

// The two warnings, shown in a box owned by the view.
inline constexpr char WARNING_CAPTION[] = "Warning";
inline constexpr char NO_THREAD_WARNING[] = "The simulation thread has been terminated";
inline constexpr char THREAD_EXISTS_WARNING[] = "There is already an active simulation thread";

// Carries out one menu command on the interface thread; unknown identifiers are ignored.
void HandleMenuCommand(HWND mainWindow, int command);
