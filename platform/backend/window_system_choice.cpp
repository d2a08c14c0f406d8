// The window-system choice: a connection attempt on the Wayland socket tells a running
// compositor from a missing one or a stale socket file, before the toolkit would abort on it.
#include "platform/window_system_choice.h"

#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// An empty variable counts the same as a missing one, so std::getenv results can be passed in
// directly.
bool IsSet(const char* text) {
    return text != nullptr && text[0] != '\0';
}

} // namespace

// The user's choice passes through unchecked, ahead of both displays. An empty result means no
// choice and no display, which ChooseWindowSystem turns into false.
std::string PlatformPluginsFor(const DisplayEnvironment& environment) {
    if (IsSet(environment.userPlatform)) {
        return environment.userPlatform;
    }
    bool x11 = IsSet(environment.x11Display);
    if (environment.compositorAnswers) {
        // Qt tries the listed plugins from left to right, so xcb is the fallback.
        return x11 ? "wayland;xcb" : "wayland";
    }
    return x11 ? "xcb" : "";
}

bool WaylandCompositorAnswers(const char* waylandDisplay, const char* runtimeDirectory) {
    if (!IsSet(waylandDisplay)) {
        return false;
    }
    std::string path;
    if (waylandDisplay[0] == '/') {
        path = waylandDisplay;
    } else if (IsSet(runtimeDirectory)) {
        // A relative name lives in the runtime directory: "wayland-0" with "/run/user/1000" gives
        // "/run/user/1000/wayland-0".
        path = std::string(runtimeDirectory) + "/" + waylandDisplay;
    } else {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, since the copy below also needs room for the terminating zero.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) {
        return false;
    }
    bool answers =
        connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(connection);
    return answers;
}

bool ChooseWindowSystem(const char* commandLinePlatform) {
    DisplayEnvironment environment;
    // The toolkit takes its -platform option over the environment's choice.
    environment.userPlatform =
        IsSet(commandLinePlatform) ? commandLinePlatform : std::getenv("QT_QPA_PLATFORM");
    environment.x11Display = std::getenv("DISPLAY");
    // With a platform already chosen, && skips the connection attempt; PlatformPluginsFor returns
    // before reading this field.
    environment.compositorAnswers =
        !IsSet(environment.userPlatform) &&
        WaylandCompositorAnswers(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    std::string plugins = PlatformPluginsFor(environment);
    if (plugins.empty()) {
        return false;
    }
    if (!IsSet(environment.userPlatform)) {
        // Must run before the application object is created, which reads the variable. The 1
        // overwrites a variable that is present but empty.
        setenv("QT_QPA_PLATFORM", plugins.c_str(), 1);
    }
    return true;
}
