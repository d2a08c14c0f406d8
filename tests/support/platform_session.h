// The platform for test programs: started once on the test's main thread (which becomes the
// interface thread), under the toolkit's offscreen platform unless the environment names one.
#pragma once

#include "platform/gdi.h"
#include "platform/window_messages.h"

#include <functional>

void StartPlatformForTests();

// Takes and dispatches messages (translating key presses) until done() holds or the time limit
// passes; returns done().
bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Registers a window class of the test's own with its procedure and a stock brush (BLACK_BRUSH,
// GRAY_BRUSH, ...) as its background; false when the class cannot be registered.
bool RegisterTestWindowClass(const char* name, WNDPROC procedure, int stockBrush);

// Dispatches whatever is due now, paints included.
void PumpPendingMessages();
