// The program's entry point: the platform first, then the program itself.
#include "platform/platform_startup.h"
#include "platform/window_api.h"
#include "shell/main_window.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Without a display to show the window on, say so plainly instead of failing in the toolkit.
bool DisplayAvailable() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
}
} // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "astrelon: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
                     "Start it from a desktop session, or headless with: xvfb-run make run\n");
        return 1;
    }
    if (!PlatformStartup(argc, argv)) {
        std::fprintf(stderr, "astrelon: the window system could not be started\n");
        return 1;
    }
    static int instanceMarker;
    return RunAstrelon(reinterpret_cast<HINSTANCE>(&instanceMarker), SW_SHOWDEFAULT);
}
