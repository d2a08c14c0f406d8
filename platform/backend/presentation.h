// Presentation of window pixels: what changed is shown at most once a frame, by the
// interface thread. Started once by the platform's start-up; asked for through
// core/backend_presentation.h.
#pragma once

#include "platform/win32_types.h"

#include <vector>

void StartPresentation();
// Whether the window has changed pixels that have not been shown yet.
bool AwaitingPresentation(HWND window);
// The window's client area as the toolkit shows it on screen (what was last presented, read
// back from the toolkit), as its 32-bit words 0xAARRGGBB, top row first; empty for a window
// that shows nothing.
std::vector<DWORD> ShownPixels(HWND window);
