// The end of the program at SIGTERM and SIGINT (a desktop session sends them at logout): the
// same end as closing the main window, on the interface thread and through its message loop.
#pragma once

#include "platform/win32_types.h"

// From then on SIGTERM and SIGINT post WM_CLOSE to the window, whichever thread they arrive on
// and whichever loop (the message loop or a modal one) the interface thread is in. The first
// signal also gives both back their default action, so that a second one ends the process at
// once, even when the interface thread hangs. Called again, it names another window and catches
// both afresh. A signal that was ignored when the program started (a background job's SIGINT,
// say) stays ignored. Interface thread only; FALSE when the window does not exist or the signals
// cannot be caught.
BOOL EndProgramOnTerminationSignals(HWND window);
