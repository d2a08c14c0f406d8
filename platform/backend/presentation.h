// Presentation of window pixels: what changed is shown at most once a frame, by the
// interface thread. Started once by the platform's start-up.
#pragma once

#include "platform/win32_types.h"

void StartPresentation();
// Asks for the changed pixels to be shown; any thread, cheap when a request is already open.
void RequestPresentation();
// Whether the window has changed pixels that have not been shown yet.
bool AwaitingPresentation(HWND window);
