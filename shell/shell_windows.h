// The program's instance and its top-level windows, as start-up made them.
#pragma once

#include "platform/window_messages.h"

// Written by the interface thread only.
struct ShellWindowsRecord {
    HINSTANCE instance;
    HWND mainWindow;
    HWND toolbar;
};
extern ShellWindowsRecord ShellWindows;
