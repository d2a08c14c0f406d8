// The fatal message in a message box: what the platform's start-up hands to the fatal exit and
// to the fatal handover.
#pragma once

#include "platform/win32_types.h"

// Shows the fatal message from either thread before the process ends: at once on the interface
// thread, else handed over to it while this thread waits for the end.
void PresentFatalMessage(LPCSTR text);
// The box itself, on the interface thread.
void ShowFatalMessage(LPCSTR text);
