// The whole program inside a test process: started as it starts itself, its window made small,
// and driven as a user drives it, through the menu, the Setup dialog, the toolbar and the mouse.
// The test's own thread is the interface thread and pumps the messages.
#pragma once

#include "platform/window_messages.h"

#include <array>
#include <functional>
#include <string>

// Starts the platform and the program, once per process: the windows, the first simulation thread
// waiting for particles, the display's run hooks and the toolbar's readers, as the program wires
// them. The main window is 200 x 120, small enough for the toolkit to paint on this thread only.
// The session then chooses As Fast as Possible, so that runs take no longer than they compute.
void StartProgramSession();
// The playback speed the program started at, before the session chose its own.
int FrameRateAtProgramStart();
// Terminate, then the program's own end: the main window destroyed, which stops the simulation
// thread and releases the sprite catalogue.
void EndProgramSession();
HWND ProgramMainWindow();

// The menu command as the menu gives it to the main window.
void ChooseMenuCommand(int command);
// "Configure" "Setup": types the seven texts into the fields in their order ("Number of
// particles" first) and presses Enter, which is OK. False if the dialog did not run the script.
bool SetupWithTexts(const std::array<std::string, 7>& texts);
// Opens the dialog of the menu command, hands it to `inspect` from within its own loop, then
// presses `closingKey` in it (Esc cancels, Enter is OK). False if the dialog did not run the
// script.
bool WhileDialogOpen(int command, const std::function<void(HWND dialog)>& inspect,
                     WPARAM closingKey = VK_ESCAPE);
// The toolbar's placement box: 0 "Point mode", 1 "Vector mode".
void ChoosePlacementMode(int index);
// A press at (x, y) in the view and the release at (x + dx, y + dy), with one move between.
void PlaceInView(int x, int y, int dx = 0, int dy = 0);

// Frames drawn so far: the draw-mode queries that the toolbar's box has answered.
int FramesDrawn();
// The simulation thread exists and has ended (a run over, or a wait given up).
bool SimulationThreadEnded();
// A message posted now is handled by the interface thread within the time limit.
bool InterfaceAnswersWithin(int milliseconds);
// Presses Enter (or `key`: VK_ESCAPE) in the next message box that opens, from within its own
// loop, and then writes MESSAGE_BOX_ANSWERED on standard error.
void PressEnterInNextBox(WPARAM key = VK_RETURN);
// The boxes answered so far by PressEnterInNextBox.
int BoxesAnswered();
// Stops waiting for the box that PressEnterInNextBox would answer, if none has come.
void StopAnsweringBoxes();
inline constexpr char MESSAGE_BOX_ANSWERED[] = "[a message box was answered]";
