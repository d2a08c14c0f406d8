// The program's start-up, its main window and its end: the three window classes, the windows,
// the sprite catalogue, the message loop, and the shutdown that stops the simulation thread.
#pragma once

#include "platform/window_messages.h"
#include "shell/shell_windows.h"

inline constexpr char MAIN_WINDOW_CLASS[] = "MainDuz32uzClass";
inline constexpr char MAIN_WINDOW_CAPTION[] = "Astrelon";

// The program from start-up to the end of its message loop: the quit message's code, or 0 when
// start-up fails (silently). SIGTERM and SIGINT close the main window as File Exit does. The
// platform must have been started. A scenario path, when given, is opened once the window shows.
int RunAstrelon(HINSTANCE instance, int showCommand, const char* scenarioPath = nullptr);
// Start-up without the message loop: the classes, the windows, the first simulation thread, the
// sprite catalogue and the toolbar, the window shown. FALSE when start-up fails. Tests drive the
// program from here with their own message pumping.
BOOL StartAstrelon(HINSTANCE instance, int showCommand);

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
