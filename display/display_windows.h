// The windows and the thread that the display works with. The shell creates them and sets these
// handles; the tests set their own. The simulation thread reads the window handles while the
// interface thread may change them, so each is stored and loaded whole.
#pragma once

#include "platform/win32_types.h"

#include <atomic>

// The black child window in which particles are placed and runs are drawn.
extern std::atomic<HWND> SimulationViewHandle;
// The top-level window that takes the keyboard focus on every click and at the start of a run.
extern std::atomic<HWND> MainWindowHandle;
// The toolbar's draw-mode combo box, queried before every frame; none keeps DrawMode as it is.
extern std::atomic<HWND> DrawModeBoxHandle;
// The simulation thread: set when one is created, kept after it has ended by itself, none from
// Terminate to the next Create.
extern std::atomic<HANDLE> SimulationThreadHandle;
