#include "shell/thread_control.h"

#include "display/display_windows.h"
#include "display/view_pixels.h"
#include "display/view_state.h"
#include "integrator/display_snapshot.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/message_loop.h"
#include "platform/threads.h"
#include "shell/kept_start.h"

int RunState = RUN_STATE_SUSPENDED;
DWORD SimulationThreadId = 0;

bool StartSimulationThread() {
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, SimulationThreadStart, nullptr, CREATE_SUSPENDED, &id);
    SimulationThreadHandle = thread;
    if (thread == nullptr) {
        return false;
    }
    SimulationThreadId = id;
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    RunState = RUN_STATE_RUNNING;
    SimulationSettings.ViewOffset.x = 0;
    SimulationSettings.ViewOffset.y = 0;
    SimulationSettings.ViewZoom.exponent = 0;
    SimulationSettings.ViewZoom.shiftX = 0.0;
    SimulationSettings.ViewZoom.shiftY = 0.0;
    ResumeThread(thread);
    return true;
}

void StopSimulationThread(DWORD forcedExitCode) {
    SimulationSettings.StopFlag = 1;
    // A vector drag holds the thread suspended and points at a record that Terminate frees. Once
    // the flag is set, the suspension it gives back lets the thread end instead of starting a run.
    EndVectorPlacement();
    HANDLE thread = SimulationThreadHandle;
    if (thread == nullptr) {
        return;
    }
    if (RunState != RUN_STATE_RUNNING) {
        TerminateThread(thread, 0);
        return;
    }
    // The waits end as soon as the thread has; meanwhile its frame's draw-mode query is answered,
    // so that the run sees StopFlag, writes back and ends by itself.
    if (!WaitForThreadEnd(thread, 100) && !WaitForThreadEnd(thread, 1000)) {
        TerminateThread(thread, forcedExitCode);
    }
}

// Everything the run used is released only once its thread has ended and its handle is closed.
void TerminateSimulation() {
    HANDLE thread = SimulationThreadHandle;
    if (thread == nullptr) {
        return;
    }
    StopSimulationThread(FORCED_EXIT_AT_TERMINATE);
    CloseHandle(thread);
    SimulationThreadHandle = nullptr;
    // The records still hold the particles as placed: kept, nothing of the run is lost by ending
    // it.
    KeepRunStart();
    FreeParticleList();
    ClearView();
    // Whatever snapshot arrays exist go back, also those of a run ended by force before it
    // could set SnapshotValid; after a Terminate there are none left to free twice.
    FreeDisplaySnapshot();
}

bool StartNextSimulationThread() {
    SimulationSettings.StopFlag = 0;
    return StartSimulationThread();
}
