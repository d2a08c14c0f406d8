// Starting the platform for programs that draw but never show a window (the batch runner's
// pictures): the toolkit's offscreen platform, which needs no display of any kind.
#pragma once

#include "platform/win32_types.h"

// PlatformStartup on the offscreen platform, whatever window system the environment names, with
// `programName` as the program's name (a text that must stay valid). FALSE when it cannot start.
BOOL PlatformStartupOffscreen(const char* programName);
