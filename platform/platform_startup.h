// Starting the platform: the calling thread becomes the interface thread, which creates and
// owns every window and runs the message loop.
#pragma once

#include "platform/win32_types.h"

// Call once, before any window is made, with the program's arguments (which must stay valid).
// Starting again is harmless. FALSE when the platform cannot start.
BOOL PlatformStartup(int argc, char** argv);
