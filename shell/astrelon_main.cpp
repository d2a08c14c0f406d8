// The program's entry point: the command line's own options, the platform, then the program.
#include "platform/platform_startup.h"
#include "platform/window_api.h"
#include "platform/window_system_choice.h"
#include "shell/main_window.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int EXIT_USAGE = 2;

const char* const USAGE = "usage: astrelon [SCENARIO]\n"
                          "       astrelon --help | --version\n";

const char* const HELP =
    "Opens the gravity sandbox's window; with SCENARIO, opens that scenario file (*.scn) at "
    "start.\n"
    "\n"
    "options:\n"
    "  --help     print this help on standard output and exit\n"
    "  --version  print the program's version and exit\n"
    "The toolkit's own options (such as -platform NAME) are taken as well.\n"
    "\n"
    "exit status:\n"
    "  0  normal end: File Exit, SIGTERM or SIGINT\n"
    "  1  no display found, or the window system could not be started\n"
    "  2  bad usage\n"
    "  3  a block of memory could not be had\n";

int UsageError(const char* argument) {
    std::fprintf(stderr, "astrelon: unexpected argument '%s'\n%s", argument, USAGE);
    return EXIT_USAGE;
}

} // namespace

// The font library that the platform starts keeps a cache it never frees; that is not ours to
// fix, and a sanitizer build of the program should neither fail on it nor add to its messages.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char** argv) {
    // Help and version need no display: they are answered before the window system is chosen.
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0) {
            std::printf("%s\n%s", USAGE, HELP);
            return 0;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("astrelon %s\n", ASTRELON_VERSION);
            return 0;
        }
    }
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
            return UsageError(argv[k]);
        }
        scenario = argv[k];
    }
    static int instanceMarker;
    return RunAstrelon(reinterpret_cast<HINSTANCE>(&instanceMarker), SW_SHOWDEFAULT, scenario);
}
