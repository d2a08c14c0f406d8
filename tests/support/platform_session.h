// The platform for test programs: started once on the test's main thread (which becomes the
// interface thread), under the toolkit's offscreen platform unless the environment names one.
#pragma once

#include "platform/window_messages.h"

#include <functional>

void StartPlatformForTests();

// Takes and dispatches messages (translating key presses) until done() holds or the time limit
// passes; returns done().
bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Dispatches whatever is due now, paints included.
void PumpPendingMessages();
