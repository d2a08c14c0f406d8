// The platform's own waits (Sleep, a message sent to another thread's window) are safe points:
// while a thread waits here it counts as stopped for SuspendThread, a forced end wakes and ends
// it, and a pending suspension holds it before it returns to its own code.
#pragma once

#include <functional>
#include <memory>

struct ThreadRecord;

// The calling thread's record (made on first use for threads the layer did not create).
std::shared_ptr<ThreadRecord> CurrentThreadRecord();

// Blocks until ready() is true or timeoutMs passes (a negative timeout waits without limit).
// ready() is evaluated under the waiter's lock: whatever it reads is set before WakeThreadRecord.
// Returns whether ready() became true.
bool WaitAtSafePoint(const std::function<bool()>& ready, long timeoutMs);

// Makes a thread in WaitAtSafePoint test its condition again.
void WakeThreadRecord(const std::shared_ptr<ThreadRecord>& thread);

// Work that a thread's platform waits do not sleep through: while due(waiter) holds for the
// waiting thread, its wait (WaitAtSafePoint, or a forced end of another thread) lets go of its
// lock and calls serve(). Set once, by whoever must reach a thread wherever it waits.
void BreakPlatformWaitsFor(bool (*due)(const ThreadRecord& waiter), void (*serve)());
