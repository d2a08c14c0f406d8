// The window timers behind SetTimer and KillTimer: which WM_TIMER is due, how long the loops may
// wait for the toolkit before one is, and the timers a destroyed window leaves. Interface thread
// only.
#pragma once

#include "platform/window_messages.h"

// The WM_TIMER of the timer due earliest, if one is due; taking it (`remove`) sets that timer's
// next time one interval from now.
bool TakeDueTimer(MSG* message, bool remove);
// Processes the toolkit's events, waiting for one, but not beyond the next timer's time.
void WaitForToolkitEventsOrTimer();
// Ends every timer of the window.
void ForgetTimersOf(HWND window);
