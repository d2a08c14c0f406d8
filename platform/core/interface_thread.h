// The interface thread (the one that started the platform and runs the message loop) and the
// one way other threads reach it: a queue of tasks that any toolkit event loop running there
// serves, its own loop and modal loops alike, but not a thread that sleeps or computes.
#pragma once

#include <functional>

// Called once by the start-up on the thread that becomes the interface thread.
void StartInterfaceThreadServices();
bool IsInterfaceThread();
bool PlatformStarted();

// Queues the task and wakes the interface thread; the task runs there, in order.
void RunOnInterfaceThread(std::function<void()> task);
// Wakes the interface thread's loop so that it looks at its queues again.
void WakeInterfaceThread();
// Runs the queued tasks now (the interface thread, when it wants them served at once).
void RunInterfaceThreadTasks();
