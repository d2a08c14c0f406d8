// The program's entry point: the platform first, then the program itself.
#include "platform/platform_startup.h"
#include "platform/window_api.h"
#include "platform/window_system_choice.h"
#include "shell/main_window.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Without a display to show the window on, say so plainly instead of failing in the toolkit.
    if (!ChooseWindowSystem()) {
        std::fprintf(stderr,
                     "astrelon: no display found: DISPLAY is not set and no Wayland compositor "
                     "answers on WAYLAND_DISPLAY.\n"
                     "Start it from a desktop session, or headless with: xvfb-run make run\n");
        return 1;
    }
    if (!PlatformStartup(argc, argv)) {
        std::fprintf(stderr, "astrelon: the window system could not be started\n");
        return 1;
    }
    // The toolkit has taken its own options out of the arguments and ended them with a null.
    const char* scenario = nullptr;
    for (int k = 1; k < argc && argv[k] != nullptr; ++k) {
        if (scenario != nullptr || argv[k][0] == '-') {
            std::fprintf(stderr, "astrelon: unexpected argument '%s'\nusage: astrelon [SCENARIO]\n",
                         argv[k]);
            return 2;
        }
        scenario = argv[k];
    }
    static int instanceMarker;
    return RunAstrelon(reinterpret_cast<HINSTANCE>(&instanceMarker), SW_SHOWDEFAULT, scenario);
}
