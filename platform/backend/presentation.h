// Presentation of window pixels: what changed is shown at most once a frame, by the
// interface thread. Started once by the platform's start-up; asked for through
// core/backend_presentation.h.
#pragma once

#include "platform/win32_types.h"

void StartPresentation();
// Whether the window has changed pixels that have not been shown yet.
bool AwaitingPresentation(HWND window);
