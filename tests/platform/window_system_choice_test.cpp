// The window-system choice: the plugin list for each environment, and the compositor probe
// against real sockets (one listening, one left behind, none).
#include "platform/window_system_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct ChoiceCase {
    const char* userPlatform;
    const char* x11Display;
    bool compositorAnswers;
    const char* plugins;
};

TEST(WindowSystemChoiceTest, PluginListForEachEnvironment) {
    const ChoiceCase cases[] = {
        {nullptr, nullptr, false, ""},
        {"", "", false, ""},
        {nullptr, ":0", false, "xcb"},
        {nullptr, nullptr, true, "wayland"},
        {nullptr, ":0", true, "wayland;xcb"},
        {"", ":0", true, "wayland;xcb"},
        {"xcb", ":0", true, "xcb"},
        {"offscreen", nullptr, false, "offscreen"},
        {"wayland", nullptr, false, "wayland"},
    };
    for (const ChoiceCase& c : cases) {
        DisplayEnvironment environment{c.userPlatform, c.x11Display, c.compositorAnswers};
        EXPECT_EQ(PlatformPluginsFor(environment), c.plugins)
            << "QT_QPA_PLATFORM=" << (c.userPlatform ? c.userPlatform : "(unset)")
            << " DISPLAY=" << (c.x11Display ? c.x11Display : "(unset)")
            << " compositor answers: " << c.compositorAnswers;
    }
}

// A private runtime folder with a listening Unix socket in it, as a compositor keeps one.
class CompositorProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/astrelon-probe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime = pattern;
        listener = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = runtime + "/wayland-test";
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener, 4), 0);
    }
    void TearDown() override {
        StopListening();
        std::filesystem::remove_all(runtime);
    }
    void StopListening() {
        if (listener >= 0) {
            close(listener);
            listener = -1;
        }
    }
    std::string runtime;
    int listener = -1;
};

TEST_F(CompositorProbeTest, AnswersOnlyWhileTheCompositorListens) {
    std::string absolute = runtime + "/wayland-test";
    EXPECT_TRUE(WaylandCompositorAnswers("wayland-test", runtime.c_str()));
    EXPECT_TRUE(WaylandCompositorAnswers(absolute.c_str(), nullptr));
    EXPECT_FALSE(WaylandCompositorAnswers("wayland-other", runtime.c_str()));
    EXPECT_FALSE(WaylandCompositorAnswers("wayland-test", nullptr));
    EXPECT_FALSE(WaylandCompositorAnswers("", runtime.c_str()));
    EXPECT_FALSE(WaylandCompositorAnswers(nullptr, runtime.c_str()));
    EXPECT_FALSE(WaylandCompositorAnswers(std::string(200, 'w').c_str(), runtime.c_str()));

    StopListening(); // the socket file stays, as after a compositor that crashed
    ASSERT_TRUE(std::filesystem::exists(absolute));
    EXPECT_FALSE(WaylandCompositorAnswers("wayland-test", runtime.c_str()));
}

// The choice as the program makes it, from the process environment.
TEST_F(CompositorProbeTest, NamesThePlatformUnlessTheUserHas) {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    unsetenv("DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    ASSERT_TRUE(ChooseWindowSystem());
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_TRUE(ChooseWindowSystem());
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");

    // A compositor that is gone, and X11 to fall back on.
    StopListening();
    unsetenv("QT_QPA_PLATFORM");
    setenv("DISPLAY", ":5", 1);
    ASSERT_TRUE(ChooseWindowSystem());
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");

    // Nothing to show a window on.
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    EXPECT_FALSE(ChooseWindowSystem());
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    // Unless the command line names the platform: the toolkit takes it from there.
    EXPECT_TRUE(ChooseWindowSystem("offscreen"));
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_FALSE(ChooseWindowSystem(""));
}

} // namespace
