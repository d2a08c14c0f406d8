// Which window system the toolkit shows the program's windows on: Wayland natively where a
// compositor answers, X11 otherwise. Decided from the environment before the platform starts.
#pragma once

#include <string>

// What the choice depends on. Empty texts count as unset.
struct DisplayEnvironment {
    const char* userPlatform = nullptr; // -platform or QT_QPA_PLATFORM, the user's own choice
    const char* x11Display = nullptr;   // DISPLAY
    bool compositorAnswers = false;     // a Wayland compositor accepts a connection
};

// The toolkit's list of platform plugins, tried in order: the user's own choice as it stands;
// otherwise "wayland" when a compositor answers, followed by "xcb" when DISPLAY is set (so that
// a missing Wayland plugin still finds X11); "xcb" alone when only DISPLAY is set. Empty when
// there is no display to show windows on.
std::string PlatformPluginsFor(const DisplayEnvironment& environment);

// Whether a Wayland compositor accepts a connection on the socket named by WAYLAND_DISPLAY:
// a path when absolute, else a name in XDG_RUNTIME_DIR. A socket file left behind by a
// compositor that is gone does not answer.
bool WaylandCompositorAnswers(const char* waylandDisplay, const char* runtimeDirectory);

// Reads the environment and, unless the user has named the toolkit's platform (in
// QT_QPA_PLATFORM, or on the command line as `commandLinePlatform`), names it in QT_QPA_PLATFORM.
// Call before PlatformStartup. False when there is no display at all.
bool ChooseWindowSystem(const char* commandLinePlatform = nullptr);
