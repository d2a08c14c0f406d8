// The offscreen start-up: the toolkit's own command-line choice of platform, which outranks
// QT_QPA_PLATFORM, so that a window system named in the environment is never tried.
#include "platform/offscreen_startup.h"

#include "platform/platform_startup.h"

BOOL PlatformStartupOffscreen(const char* programName) {
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* arguments[4];
    arguments[0] = const_cast<char*>(programName);
    arguments[1] = platformOption;
    arguments[2] = offscreen;
    arguments[3] = nullptr;
    return PlatformStartup(3, arguments);
}
