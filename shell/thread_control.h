// Starting and stopping the simulation thread, the only two ways either happens, and RunState:
// what the menu last did with the thread (not whether it is still working).
#pragma once

#include "platform/win32_types.h"

constexpr int RUN_STATE_RUNNING = 100;
constexpr int RUN_STATE_SUSPENDED = 200;

// The exit codes of a thread that had to be ended by force, by the program's end and by
// Terminate; one suspended from the menu is ended with 0.
constexpr DWORD FORCED_EXIT_AT_SHUTDOWN = 1;
constexpr DWORD FORCED_EXIT_AT_TERMINATE = 2;

// Written and read on the interface thread only.
extern int RunState;
// Stored when a thread is created, not used otherwise.
extern DWORD SimulationThreadId;

// Creates the thread suspended at below-normal priority, sets RunState to running and the view
// offset to (0, 0), and lets it go. False, with no thread, when it cannot be created.
bool StartSimulationThread();

// Asks the thread to finish (StopFlag) and ends a vector drag in progress. A running thread gets
// 100 ms and then another 1000 ms to end by itself before it is ended with `forcedExitCode`;
// the waits end as soon as it has ended, and the messages it sends meanwhile are answered. A
// thread suspended from the menu is ended at once with exit code 0. The handle stays open.
void StopSimulationThread(DWORD forcedExitCode);

// Terminate: the thread stopped and its handle closed, the run's start kept (kept_start.h), the
// placed particles freed, the view cleared and the display snapshot freed. Nothing happens
// without a thread.
void TerminateSimulation();
// Create: StopFlag cleared and a new thread started (see StartSimulationThread); there must be
// none.
bool StartNextSimulationThread();
