// The simulation thread: waits until the configured number of particles is placed, then carries
// out one run from the placed particles to the run's end, and ends.
#pragma once

#include "platform/win32_types.h"

// The thread's entry routine; the parameter is ignored. Returns 0 on both ways out (a run, or
// StopFlag during the wait).
DWORD SimulationThreadStart(LPVOID parameter);

// One whole run: its start (run_start.h), initialisation, the output schedule and the end
// sequence. The working arrays go back also when a forced end unwinds the thread.
void RunIntegration();
