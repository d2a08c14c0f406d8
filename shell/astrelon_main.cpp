// The program's entry point: the whole command line checked first, then the platform, then the
// program.
#include "platform/platform_startup.h"
#include "platform/toolkit_options.h"
#include "platform/window_api.h"
#include "platform/window_system_choice.h"
#include "shell/main_window.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int EXIT_NO_DISPLAY = 1;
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
    "  2  bad usage, or output that could not be written\n"
    "  3  a block of memory could not be had\n";

const char* const NO_DISPLAY_TEXT =
    "astrelon: no display found: DISPLAY is not set and no Wayland compositor answers on "
    "WAYLAND_DISPLAY.\n"
    "Start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY to a running display.\n"
    "Without one, a virtual X display (the xvfb package) serves: xvfb-run astrelon\n";

// A message on standard error: `status`, or 2 when the message cannot be written.
int Report(int status, const std::string& text) {
    return std::fputs(text.c_str(), stderr) < 0 || std::fflush(stderr) != 0 ? EXIT_USAGE : status;
}

// The help or the version on standard output: 0 once written, 2 with a message when it cannot
// be (a full disk, a closed file).
int FinishOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        int error = errno != 0 ? errno : EIO;
        Report(EXIT_USAGE, std::string("astrelon: cannot write standard output: ") +
                               std::strerror(error) + "\n");
        return EXIT_USAGE;
    }
    return 0;
}

int UsageError(const std::string& complaint) {
    Report(EXIT_USAGE, "astrelon: " + complaint + "\n" + USAGE);
    return EXIT_USAGE;
}

// What the command line asks for, read before any display is looked for.
struct CommandLine {
    const char* scenario = nullptr;
    const char* platform = nullptr; // the toolkit's -platform NAME
};

// The scenario and the toolkit's options; anything else is a usage error (its status, else 0).
int ReadCommandLine(int argc, char** argv, CommandLine& line) {
    for (int k = 1; k < argc; ++k) {
        const char* argument = argv[k];
        int length = ToolkitOptionLength(argument);
        if (length == 2) {
            if (k + 1 >= argc) {
                return UsageError(std::string("option '") + argument + "' needs a value");
            }
            if (IsToolkitPlatformOption(argument)) {
                line.platform = argv[k + 1];
            }
            ++k;
        } else if (length == 0) {
            if (line.scenario != nullptr || argument[0] == '-') {
                return UsageError(std::string("unexpected argument '") + argument + "'");
            }
            line.scenario = argument;
        }
    }
    return 0;
}

} // namespace

// The font library that the platform starts keeps a cache it never frees, and the desktop bus
// library that the X11 platform starts keeps a block; neither is ours to fix, and a sanitizer
// build of the program should neither fail on them nor add to its messages.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char** argv) {
    // Help and version need no display and win over anything else on the line.
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0) {
            std::printf("%s\n%s", USAGE, HELP);
            return FinishOutput();
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("astrelon %s\n", ASTRELON_VERSION);
            return FinishOutput();
        }
    }
    CommandLine line;
    if (int status = ReadCommandLine(argc, argv, line); status != 0) {
        return status;
    }
    // Without a display to show the window on, say so plainly instead of failing in the toolkit.
    if (!ChooseWindowSystem(line.platform)) {
        return Report(EXIT_NO_DISPLAY, NO_DISPLAY_TEXT);
    }
    if (!PlatformStartup(argc, argv)) {
        return Report(EXIT_NO_DISPLAY, "astrelon: the window system could not be started\n");
    }
    // The toolkit has taken its options out of argv; the scenario's text stays where it was.
    static int instanceMarker;
    return RunAstrelon(reinterpret_cast<HINSTANCE>(&instanceMarker), SW_SHOWDEFAULT, line.scenario);
}
