#include "shell/scenario_commands.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/view_picture.h"
#include "integrator/frame_pacing.h"
#include "model/regular_scenario_file.h"
#include "model/scenario_file.h"
#include "model/scenario_settings.h"
#include "model/simulation_settings.h"
#include "platform/dialogs.h"
#include "platform/threads.h"
#include "shell/file_choice.h"
#include "shell/kept_start.h"
#include "shell/playback_speed.h"
#include "shell/shell_windows.h"
#include "shell/thread_control.h"

#include <vector>

namespace {

void ShowError(HWND owner, const char* caption, const std::string& text) {
    MessageBoxA(owner, text.c_str(), caption, MB_OK | MB_ICONERROR);
}

// A thread that waits for particles and can take the file's: none placed, no run begun, and a
// target above 0 (with a target of 0 or less a thread starts an empty run at once).
bool ThreadWaitsForParticles() {
    DWORD code = 0;
    HANDLE thread = SimulationThreadHandle;
    return thread != nullptr && GetExitCodeThread(thread, &code) != FALSE && code == STILL_ACTIVE &&
           SimulationSettings.PlacedCount <= 0 && SimulationSettings.SnapshotValid == 0 &&
           SimulationSettings.ParticleTarget > 0;
}

// Placed particles or a run that has begun (its snapshot exists, also when it has ended or has
// no particles): what Terminate would discard.
bool WorkWouldBeLost() {
    return SimulationSettings.PlacedCount > 0 || SimulationSettings.SnapshotValid != 0;
}

bool AskToTerminate(HWND owner, const std::string& path) {
    // The path on a line of its own: a box breaks long lines at its slashes.
    std::string question =
        std::string(SimulationSettings.PlacedCount > 0 ? OPEN_OVER_PARTICLES_QUESTION
                                                       : OPEN_OVER_RUN_QUESTION) +
        "\n\n" + path;
    return MessageBoxA(owner, question.c_str(), OPEN_SCENARIO_CAPTION,
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The waiting thread takes the file's particles, or a new one does. The file's Setup values,
// its particle target among them, are stored before a new thread starts, so that the thread
// never sees the old target with an empty list. False, with the Setup values as they were,
// when no thread could be started.
bool MakeRoomForTheScenario(const Scenario& scenario) {
    if (ThreadWaitsForParticles()) {
        ApplyScenarioSettings(scenario);
        return true;
    }
    std::vector<ScenarioSetting> before = CurrentScenarioSettings();
    TerminateSimulation();
    ApplyScenarioSettings(scenario);
    if (!StartNextSimulationThread()) {
        RestoreScenarioSettings(before);
        return false;
    }
    return true;
}

bool HasSomethingToSave() {
    return SimulationSettings.PlacedCount > 0 || HasKeptRunStart();
}

// Places the scenario's particles as clicks place them into the thread made ready for them; a
// box under `caption` says when not all could be. True when all were placed.
bool PlaceScenarioParticles(HWND owner, const char* caption, const Scenario& scenario,
                            const std::string& name) {
    size_t count = 0;
    for (const ScenarioParticle& p : scenario.particles) {
        if (!PlaceGivenParticle(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y),
                                p.vx, p.vy, p.mass, p.sprite)) {
            break;
        }
        ++count;
    }
    if (count < scenario.particles.size()) {
        ShowError(owner, caption,
                  "Only " + std::to_string(count) + " of the " +
                      std::to_string(scenario.particles.size()) + " particles of " + name +
                      " could be placed: there is no simulation thread to take them.");
        return false;
    }
    return true;
}

void ShowNothingToRunAgain(HWND owner) {
    MessageBoxA(owner, NOTHING_TO_RUN_AGAIN_TEXT, RUN_AGAIN_CAPTION, MB_OK);
}

} // namespace

bool OpenScenarioFile(HWND owner, const std::string& path) {
    Scenario scenario;
    std::string error;
    if (!ReadRegularScenarioFile(path, scenario, error) ||
        !CheckPositionsFitRecords(scenario, path, error)) {
        ShowError(owner, OPEN_SCENARIO_CAPTION, "The scenario was not opened.\n\n" + error);
        return false;
    }
    if (WorkWouldBeLost() && !AskToTerminate(owner, path)) {
        return false;
    }
    if (!MakeRoomForTheScenario(scenario)) {
        ShowError(owner, OPEN_SCENARIO_CAPTION, NO_THREAD_FOR_SCENARIO_TEXT);
        return false;
    }
    if (scenario.pace >= 0) {
        ChooseFrameRate(ShellWindows.mainWindow, scenario.pace);
    }
    // The file is what comes next, also when it places nothing.
    ForgetRunStart();
    return PlaceScenarioParticles(owner, OPEN_SCENARIO_CAPTION, scenario, "\"" + path + "\"");
}

bool RunAgain(HWND owner) {
    if (SimulationSettings.PlacedCount <= 0 && !HasKeptRunStart()) {
        ShowNothingToRunAgain(owner);
        return false;
    }
    // Terminate keeps the start of the run it ends; without a thread the one kept before stays.
    TerminateSimulation();
    if (!HasKeptRunStart()) {
        ShowNothingToRunAgain(owner);
        return false;
    }
    Scenario start = KeptRunStart();
    if (!MakeRoomForTheScenario(start)) {
        ShowError(owner, RUN_AGAIN_CAPTION, NO_THREAD_FOR_RUN_AGAIN_TEXT);
        return false;
    }
    bool placed = PlaceScenarioParticles(owner, RUN_AGAIN_CAPTION, start, "the run");
    KeepStartPlaced(start);
    return placed;
}

void NewRun() {
    TerminateSimulation();
    StartNextSimulationThread();
}

bool SaveScenarioFile(HWND owner, const std::string& path) {
    if (!HasSomethingToSave()) {
        ShowError(owner, SAVE_SCENARIO_CAPTION, NOTHING_TO_SAVE_TEXT);
        return false;
    }
    // What is placed now, or else the start of the run last ended.
    Scenario scenario = SimulationSettings.PlacedCount > 0 ? PlacedScenario() : KeptRunStart();
    std::string error;
    if (!WriteScenarioFile(path, ScenarioText(scenario), error)) {
        ShowError(owner, SAVE_SCENARIO_CAPTION, "The scenario was not saved.\n\n" + error);
        return false;
    }
    return true;
}

void OpenScenarioCommand(HWND owner) {
    std::string path;
    if (ChooseFileToOpen(owner, OPEN_SCENARIO_CAPTION, SCENARIO_FILTER, path)) {
        OpenScenarioFile(owner, path);
    }
}

void SaveScenarioCommand(HWND owner) {
    if (!HasSomethingToSave()) {
        ShowError(owner, SAVE_SCENARIO_CAPTION, NOTHING_TO_SAVE_TEXT);
        return;
    }
    std::string path;
    if (ChooseFileToSave(owner, SAVE_SCENARIO_CAPTION, SCENARIO_FILTER, "scn", path)) {
        SaveScenarioFile(owner, path);
    }
}

void SavePictureCommand(HWND owner) {
    std::string path;
    std::string error;
    // A cancelled dialog ends the condition before anything is saved, so only a failed save shows
    // a box.
    if (ChooseFileToSave(owner, SAVE_PICTURE_CAPTION, PICTURE_FILTER, "png", path) &&
        !SaveViewPicture(path, error)) {
        ShowError(owner, SAVE_PICTURE_CAPTION, "The picture was not saved.\n\n" + error);
    }
}
