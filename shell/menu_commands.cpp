/*
 * Routes a menu command identifier to the code that carries it out, mostly functions declared in
 * other headers. Commands that act on the simulation thread first look at SimulationThreadHandle:
 * suspending, resuming and stepping the priority need a thread, while Create needs there to be
 * none, and either mismatch ends in a warning box. Suspend and Resume also keep RunState in step
 * with the thread, so repeated commands do not pile up.
 */
#include "shell/menu_commands.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/zoom_commands.h"
#include "model/simulation_settings.h"
#include "platform/dialogs.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/follow_mode.h"
#include "shell/merge_on_contact.h"
#include "shell/playback_speed.h"
#include "shell/priority_steps.h"
#include "shell/program_dialogs.h"
#include "shell/scenario_commands.h"
#include "shell/thread_control.h"

namespace {

void Warn(const char* text) {
    MessageBoxA(SimulationViewHandle, text, WARNING_CAPTION, MB_OK);
}

// Windows counts suspensions, so a second SuspendThread would need a second ResumeThread. The
// RunState test keeps this command's share of that count at one at most.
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
    // The handle is read once, so the null test and the call below use the same value.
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
    // Only the four commands grouped in HandleMenuCommand arrive here, so what is left is Decrease
    // Priority. A fifth one added there needs its own case, or it would lower the priority.
    default:
        DecreaseSimulationPriority(thread);
        break;
    }
}

void CreateCommand() {
    // A thread that has finished still counts while its handle is set, so Create warns until the
    // handle is cleared.
    if (SimulationThreadHandle.load() != nullptr) {
        Warn(THREAD_EXISTS_WARNING);
        return;
    }
    StartNextSimulationThread();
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
        TerminateSimulation();
        break;
    case CMD_CREATE:
        CreateCommand();
        break;
    case CMD_RUN_AGAIN:
        RunAgain(mainWindow);
        break;
    case CMD_NEW_RUN:
        NewRun();
        break;
    case CMD_OPEN_SCENARIO:
        OpenScenarioCommand(mainWindow);
        ShowMergeOnContact(GetMenu(mainWindow)); // the scenario says whether merging is on
        break;
    case CMD_SAVE_SCENARIO:
        SaveScenarioCommand(mainWindow);
        break;
    case CMD_SAVE_PICTURE:
        SavePictureCommand(mainWindow);
        break;
    // All six share one call because Faster and Slower depend on the rate in use, which
    // ChoosePlaybackSpeed looks up itself.
    case CMD_SPEED_FASTEST:
    case CMD_SPEED_1024:
    case CMD_SPEED_128:
    case CMD_SPEED_32:
    case CMD_SPEED_FASTER:
    case CMD_SPEED_SLOWER:
        ChoosePlaybackSpeed(mainWindow, command);
        break;
    case CMD_FIT_ALL:
        FitAllInView();
        break;
    case CMD_FOLLOW_OFF:
    case CMD_FOLLOW_HEAVIEST:
    case CMD_FOLLOW_CENTRE_OF_MASS:
        ChooseFollowMode(mainWindow, command);
        break;
    case CMD_MERGE_ON_CONTACT:
        ToggleMergeOnContact(mainWindow);
        break;
    default:
        break;
    }
}
