#include "shell/menu_commands.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/view_pixels.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/dialogs.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/priority_steps.h"
#include "shell/program_dialogs.h"
#include "shell/thread_control.h"

namespace {

void Warn(const char* text) {
    MessageBoxA(SimulationViewHandle, text, WARNING_CAPTION, MB_OK);
}

void SuspendCommand(HANDLE thread) {
    if (RunState != RUN_STATE_SUSPENDED) {
        SuspendThread(thread);
        RunState = RUN_STATE_SUSPENDED;
    }
}

void ResumeCommand(HANDLE thread) {
    if (RunState != RUN_STATE_RUNNING) {
        ResumeThread(thread);
        RunState = RUN_STATE_RUNNING;
    }
}

// Suspend, Resume and the priority steps act on an existing thread, or warn.
void ThreadCommand(int command) {
    HANDLE thread = SimulationThreadHandle;
    if (thread == nullptr) {
        Warn(NO_THREAD_WARNING);
        return;
    }
    switch (command) {
    case CMD_SUSPEND:
        SuspendCommand(thread);
        break;
    case CMD_RESUME:
        ResumeCommand(thread);
        break;
    case CMD_INCREASE_PRIORITY:
        IncreaseSimulationPriority(thread);
        break;
    default:
        DecreaseSimulationPriority(thread);
        break;
    }
}

// Everything the run used is released only once its thread has ended and its handle is closed.
void TerminateCommand() {
    HANDLE thread = SimulationThreadHandle;
    if (thread == nullptr) {
        return;
    }
    StopSimulationThread(FORCED_EXIT_AT_TERMINATE);
    CloseHandle(thread);
    SimulationThreadHandle = nullptr;
    FreeParticleList();
    ClearView();
    // Whatever snapshot arrays exist go back, also those of a run ended by force before it
    // could set SnapshotValid; after a Terminate there are none left to free twice.
    FreeDisplaySnapshot();
}

void CreateCommand() {
    if (SimulationThreadHandle.load() != nullptr) {
        Warn(THREAD_EXISTS_WARNING);
        return;
    }
    SimulationSettings.StopFlag = 0;
    StartSimulationThread();
}

} // namespace

void HandleMenuCommand(HWND mainWindow, int command) {
    switch (command) {
    case CMD_EXIT:
        DestroyWindow(mainWindow);
        break;
    case CMD_SUSPEND:
    case CMD_RESUME:
    case CMD_INCREASE_PRIORITY:
    case CMD_DECREASE_PRIORITY:
        ThreadCommand(command);
        break;
    case CMD_ABOUT:
        OpenAboutDialog(mainWindow);
        break;
    case CMD_SETUP:
        OpenSetupDialog(mainWindow);
        break;
    case CMD_TERMINATE:
        TerminateCommand();
        break;
    case CMD_CREATE:
        CreateCommand();
        break;
    default:
        break;
    }
}
