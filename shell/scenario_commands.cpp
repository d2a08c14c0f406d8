/*
 * Turns a scenario file into a fresh set of placed particles, writes the placed particles back out
 * as a file, and saves the view as a picture. Opening reads, checks and asks before it touches the
 * simulation; then it ends the old run if needed, applies the settings and places the particles
 * one by one. The menu commands at the end only obtain a path and pass it on, and they can ignore
 * the results because opening and saving report their own failures in boxes.
 */
#include "shell/scenario_commands.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/sprite_catalogue.h"
#include "display/view_picture.h"
#include "model/particle_list.h"
#include "model/scenario_file.h"
#include "model/scenario_settings.h"
#include "model/simulation_settings.h"
#include "platform/dialogs.h"
#include "platform/threads.h"
#include "shell/file_choice.h"
#include "shell/thread_control.h"

#include <algorithm>
#include <vector>

namespace {

void ShowError(HWND owner, const char* caption, const std::string& text) {
    MessageBoxA(owner, text.c_str(), caption, MB_OK | MB_ICONERROR);
}

// STILL_ACTIVE means the thread has not ended; a null handle or a failed query counts as no
// thread. The test cannot tell waiting from running, so its caller looks at the placed count
// first.
bool ThreadWaitsForParticles() {
    DWORD code = 0;
    HANDLE thread = SimulationThreadHandle;
    return thread != nullptr && GetExitCodeThread(thread, &code) != FALSE && code == STILL_ACTIVE;
}

bool AskToTerminate(HWND owner, const std::string& path) {
    // The path on a line of its own: a box breaks long lines at its slashes.
    std::string question =
        "Particles have been placed. Terminate the simulation and open this scenario?\n\n" + path;
    return MessageBoxA(owner, question.c_str(), OPEN_SCENARIO_CAPTION,
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// A thread waiting for particles, with none placed: the one there is, or a new one.
void MakeRoomForTheScenario(bool placed) {
    // A living thread with nothing placed is kept as it is. Otherwise the old run goes first,
    // because StartNextSimulationThread needs there to be no thread; TerminateSimulation does
    // nothing when the handle is null.
    if (placed || !ThreadWaitsForParticles()) {
        TerminateSimulation();
        StartNextSimulationThread();
    }
}

} // namespace

bool OpenScenarioFile(HWND owner, const std::string& path) {
    Scenario scenario;
    std::string error;
    if (!ReadScenario(path, scenario, error) || !CheckPositionsFitRecords(scenario, path, error)) {
        ShowError(owner, OPEN_SCENARIO_CAPTION, "The scenario was not opened.\n\n" + error);
        return false;
    }
    bool placed = SimulationSettings.PlacedCount > 0;
    if (placed && !AskToTerminate(owner, path)) {
        return false;
    }
    MakeRoomForTheScenario(placed);
    // The settings go in before the first particle, because they hold the particle target, which
    // decides after which placement the run starts.
    ApplyScenarioSettings(scenario);
    size_t count = 0;
    for (const ScenarioParticle& p : scenario.particles) {
        // The narrowing to 16 bits relies on CheckPositionsFitRecords having accepted these
        // positions before anything was changed.
        if (!PlaceGivenParticle(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y),
                                p.vx, p.vy, p.mass, p.sprite)) {
            break;
        }
        ++count;
    }
    if (count < scenario.particles.size()) {
        ShowError(owner, OPEN_SCENARIO_CAPTION,
                  "Only " + std::to_string(count) + " of the " +
                      std::to_string(scenario.particles.size()) + " particles of \"" + path +
                      "\" could be placed: there is no simulation thread to take them.");
        return false;
    }
    return true;
}

bool SaveScenarioFile(HWND owner, const std::string& path) {
    int placed = SimulationSettings.PlacedCount;
    if (placed <= 0) {
        ShowError(owner, SAVE_SCENARIO_CAPTION, NOTHING_TO_SAVE_TEXT);
        return false;
    }
    Scenario scenario;
    scenario.settings = CurrentScenarioSettings();
    // The list is newest first; a scenario is in placing order.
    ForEachPlacedRecord(placed, [&](int, const ParticleRecord* record) {
        scenario.particles.push_back({static_cast<double>(record->placedX),
                                      static_cast<double>(record->placedY), record->vx, record->vy,
                                      record->mass, SpriteCodeOfImage(record->image), 0});
    });
    std::reverse(scenario.particles.begin(), scenario.particles.end());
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
    // Tested before the dialog, so that nobody chooses a file name in vain; SaveScenarioFile tests
    // again because it can be called by itself.
    if (SimulationSettings.PlacedCount <= 0) {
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
