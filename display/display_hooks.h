// Wiring of the display's routines into the run's hooks.
#pragma once

// Sets RunHooks: the frame step, the clearing at the run's start, the write-back at its end and
// the focus change to the main window. Call before any simulation thread is created.
void WireDisplayHooks();

// The run's focus change: the keyboard focus to the main window.
void FocusMainWindow();
