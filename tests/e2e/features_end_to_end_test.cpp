// The program under a real X server, driven by real input from xdotool: the readout (read back
// through the layer, not from the screen) while particles are placed, taken back with Backspace
// and run; the wheel's zoom; the playback speed chosen from the menu by its access keys; and
// Terminate. The program runs in this process, so that its state can be read while the X server
// delivers the input. Run through xvfb-run.
#include "display/display_windows.h"
#include "integrator/frame_pacing.h"
#include "integrator/run_energy.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/window_api.h"
#include "shell/main_window.h"
#include "shell/readout.h"
#include "shell/shell_windows.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string ReadoutText() {
    char text[256] = "";
    GetWindowTextA(ReadoutWindow(), text, sizeof text);
    return text;
}

bool ReadoutShows(const std::string& part, int timeoutMs = 5000) {
    return PumpMessagesUntil([&] { return ReadoutText().find(part) != std::string::npos; },
                             timeoutMs);
}

// The X window of the main window, found by its title while the program answers.
std::string MainWindowId() {
    std::string id;
    PumpMessagesUntil([&] {
        std::FILE* found =
            popen("xdotool search --onlyvisible --name '^Astrelon$' 2>/dev/null", "r");
        char line[64] = "";
        if (found != nullptr) {
            if (std::fgets(line, sizeof line, found) == nullptr) {
                line[0] = '\0';
            }
            pclose(found);
        }
        id = line;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
            id.pop_back();
        }
        return !id.empty();
    });
    return id;
}

class FeaturesEndToEnd : public ::testing::Test {
  protected:
    // One xdotool command; the program handles what it sends from the message pumping after it.
    void Xdotool(const std::string& arguments) {
        std::string command = "xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        PumpMessagesUntil([] { return false; }, 300);
    }
    void ClickInView(int x, int y) {
        Xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                " click 1");
    }
    // A menu command through the access keys of its menu and item.
    void Menu(char menu, char item) {
        Xdotool("mousemove --window " + window + " 400 300");
        Xdotool(std::string("key alt+") + menu);
        Xdotool(std::string("key ") + item);
    }
    // Frames drawn in about `milliseconds` of wall time.
    int FramesWithin(int milliseconds) {
        int before = RunEnergy.frames.Acquire();
        PumpMessagesUntil([] { return false; }, milliseconds);
        return RunEnergy.frames.Acquire() - before;
    }
    std::string window;
};

TEST_F(FeaturesEndToEnd, ReadoutUndoZoomAndPlaybackSpeedUnderX) {
    StartPlatformForTests();
    static int instanceMarker;
    ASSERT_TRUE(StartAstrelon(reinterpret_cast<HINSTANCE>(&instanceMarker), SW_SHOWDEFAULT));
    window = MainWindowId();
    ASSERT_FALSE(window.empty()) << "no window titled Astrelon appeared";
    EXPECT_TRUE(ReadoutShows("Place 0 of 10")) << ReadoutText();

    ClickInView(300, 250);
    ClickInView(400, 300);
    ClickInView(500, 350);
    EXPECT_TRUE(ReadoutShows("Place 3 of 10")) << ReadoutText();
    Xdotool("key BackSpace");
    EXPECT_TRUE(ReadoutShows("Place 2 of 10")) << ReadoutText();
    EXPECT_EQ(SimulationSettings.PlacedCount, 2);

    // Wheel up zooms in about the pointer, wheel down back out.
    Xdotool("mousemove --window " + window + " 400 300 click 4");
    EXPECT_TRUE(PumpMessagesUntil([] { return SimulationSettings.ViewZoom.exponent == 1; }));
    Xdotool("click 5");
    EXPECT_TRUE(PumpMessagesUntil([] { return SimulationSettings.ViewZoom.exponent == 0; }));

    // "Simulation" "32 Frames per Second", then the rest of the particles: the run is paced.
    Menu('s', '3');
    EXPECT_EQ(FrameRateLimit(), 32);
    for (int k = 0; k < 8; ++k) {
        ClickInView(250 + 40 * k, 200 + 15 * k);
    }
    ASSERT_TRUE(ReadoutShows("Running")) << ReadoutText();
    int paced = FramesWithin(1000);
    EXPECT_LT(paced, 48);
    // The pace stays in the readout of a window at its first size; a wider one has room for the
    // energy error too.
    EXPECT_TRUE(ReadoutShows(" | 32 fps")) << ReadoutText();
    MoveWindow(ShellWindows.mainWindow, 0, 0, 1000, 600, TRUE);
    EXPECT_TRUE(ReadoutShows("dE/E")) << ReadoutText();
    EXPECT_NE(ReadoutText().find("t "), std::string::npos) << ReadoutText();

    Menu('s', 'f'); // "As Fast as Possible"
    EXPECT_EQ(FrameRateLimit(), FRAME_RATE_UNLIMITED);
    int fast = FramesWithin(1000);
    EXPECT_GT(fast, 4 * paced);
    std::printf("frames in a second: %d at 32 per second, %d as fast as possible\n", paced, fast);

    Menu('s', 't'); // Terminate
    EXPECT_TRUE(ReadoutShows("Terminated: Create for a new run")) << ReadoutText();
    DestroyWindow(ShellWindows.mainWindow);
    PumpPendingMessages();
}

} // namespace
