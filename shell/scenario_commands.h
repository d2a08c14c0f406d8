// The File menu's scenarios and picture: a scenario opened and placed, the placed particles and
// the Setup values saved as one, and the view's pixels saved as a PNG file.
#pragma once

#include "platform/win32_types.h"

#include <string>

inline constexpr char OPEN_SCENARIO_CAPTION[] = "Open Scenario";
inline constexpr char SAVE_SCENARIO_CAPTION[] = "Save Scenario";
inline constexpr char SAVE_PICTURE_CAPTION[] = "Save Picture";
inline constexpr char RUN_AGAIN_CAPTION[] = "Run Again";
inline constexpr char NOTHING_TO_SAVE_TEXT[] = "No particles have been placed yet: there is "
                                               "nothing to save.";
inline constexpr char OPEN_OVER_PARTICLES_QUESTION[] =
    "Particles have been placed. Terminate the simulation and open this scenario?";
inline constexpr char OPEN_OVER_RUN_QUESTION[] =
    "A run has begun. Terminate the simulation and open this scenario?";
inline constexpr char NO_THREAD_FOR_SCENARIO_TEXT[] =
    "The scenario was not opened: no simulation thread could be started for it.";
inline constexpr char NOTHING_TO_RUN_AGAIN_TEXT[] =
    "No particles have been placed yet: there is no run to run again.";
inline constexpr char NO_THREAD_FOR_RUN_AGAIN_TEXT[] =
    "The run was not started again: no simulation thread could be started for it.";

// Reads and checks the whole file first (a regular file only: a named pipe or a device is
// refused without waiting for it): on a fault a box says what and on which line, and nothing
// changes. With particles placed or a run begun (waiting, in progress or ended, also a run of no
// particles) a box then asks whether to terminate first: No leaves everything. The start kept
// from an earlier run is forgotten once the file is opened. Then the Setup
// values become the file's, the particle target its number of particles whatever it was, a new
// thread starts unless one waits for particles, and the particles are placed in the file's order
// as clicks place them; the run starts as after the last click. True when all were placed.
bool OpenScenarioFile(HWND owner, const std::string& path);

// Writes the placed particles as they were placed (positions, velocities, masses, pictures) and
// the seven Setup values, so that the file replays the run; with none placed, the start of the
// run last ended (kept_start.h). A box says why when it cannot. True when written.
bool SaveScenarioFile(HWND owner, const std::string& path);

// Run Again: the present run ended as Terminate ends it, and its start (or, with nothing placed,
// the one kept) placed again with its Setup values, as Open places a scenario, so that the run
// replays to the same bits. A box says so when there is no start. True when all were placed.
bool RunAgain(HWND owner);

// New Run: Terminate and Create in one step.
void NewRun();

// The three menu commands: each asks for the file in the system's dialog first.
void OpenScenarioCommand(HWND owner);
void SaveScenarioCommand(HWND owner);
void SavePictureCommand(HWND owner);
