// What the core asks of the backend for the toolkit's event loop on the interface thread: its
// events processed, and descriptors watched. Implemented by the backend; interface thread only.
#pragma once

#include <functional>

// Processes the toolkit's events, waiting for one when none is pending, then deletes the widgets
// of destroyed windows, outside any of their own event handlers.
void ProcessToolkitEvents();
// The same, but waiting at most `milliseconds` for an event (0: only the pending ones).
void ProcessToolkitEventsAtMost(int milliseconds);
// The same without waiting: only the events that are pending.
void ProcessPendingToolkitEvents();
// Processes the toolkit's events but user input until done() holds, looking at it again at
// least every millisecond. No widget is deleted meanwhile.
void ProcessToolkitEventsExceptInputUntil(const std::function<bool()>& done);

// From then on calls `handler` whenever the descriptor has something to read, from whichever of
// the toolkit's loops the interface thread is in.
void CallWhenReadable(int descriptor, void (*handler)());
