// The toolbar's readout in the whole program, read as another program would read it (its text
// through GetWindowTextA): each phase of the simulation thread, the run's time and energy error,
// a changed priority, the speed of a vector drag, and the reason of every refused click; its
// place right of the boxes. The texts' number formats are checked on their own at the end.
#include "display/display_windows.h"
#include "display/zoom_commands.h"
#include "integrator/frame_pacing.h"
#include "model/identifiers.h"
#include "model/particle_list.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "shell/menu_commands.h"
#include "shell/readout.h"
#include "shell/readout_text.h"
#include "shell/shell_windows.h"
#include "shell/toolbar.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

namespace {

std::string Readout() {
    HWND label = GetDlgItem(ShellWindows.toolbar, IDC_READOUT);
    char text[256] = "";
    GetWindowTextA(label, text, sizeof text);
    return text;
}

// The readout matches the pattern within the time (the timer refreshes it every 250 ms).
bool ReadoutBecomes(const std::string& pattern, int milliseconds = 5000) {
    std::regex expected(pattern);
    return PumpMessagesUntil([&] { return std::regex_match(Readout(), expected); }, milliseconds);
}

// "t 1.234 (0.00%) | dE/E 1.2e-07" as a pattern.
const std::string RUN_FIGURES =
    R"( \| t \d+\.\d{3} \(\d+\.\d{2}%\) \| dE/E \d\.\de[-+]\d\d \| fastest)";

// target, then the six other Setup values at their defaults but Duration.
bool SetupRun(const std::string& target, const std::string& duration = "100000") {
    return SetupWithTexts({target, "0.05", "0.01", "0.001", duration, "1e+06", "10"});
}

} // namespace

// The program with a window wide enough for the whole readout: a narrower one leaves out what
// does not fit.
void StartWideProgramSession() {
    StartProgramSession();
    MoveWindow(ProgramMainWindow(), 0, 0, 1200, 120, TRUE);
    PumpPendingMessages();
}

TEST(Readout, FollowsPlacingTheRunAndTerminate) {
    StartWideProgramSession();
    ASSERT_TRUE(SetupRun("3"));
    EXPECT_EQ(Readout(), "Place 0 of 3 | fastest");
    PlaceInView(30, 40);
    EXPECT_EQ(Readout(), "Place 1 of 3 | fastest");

    // A vector drag of (3, 4) pixels at the speed scale of 10.
    ChoosePlacementMode(1);
    HWND view = SimulationViewHandle;
    SimulateMouseInput(view, WM_LBUTTONDOWN, 60, 40, MK_LBUTTON);
    PumpPendingMessages();
    EXPECT_EQ(Readout(), "Place 2 of 3 | fastest | Speed 0.0");
    SimulateMouseInput(view, WM_MOUSEMOVE, 63, 44, MK_LBUTTON);
    PumpPendingMessages();
    EXPECT_EQ(Readout(), "Place 2 of 3 | fastest | Speed 50.0");
    SimulateMouseInput(view, WM_LBUTTONUP, 63, 44, 0);
    PumpPendingMessages();
    EXPECT_EQ(Readout(), "Place 2 of 3 | fastest");
    ChoosePlacementMode(0);

    ChooseMenuCommand(CMD_SUSPEND);
    EXPECT_EQ(Readout(), "Place 2 of 3 (paused) | fastest");
    ChooseMenuCommand(CMD_RESUME);
    ChooseMenuCommand(CMD_INCREASE_PRIORITY);
    EXPECT_EQ(Readout(), "Place 2 of 3 | fastest | priority: normal");
    ChooseMenuCommand(CMD_DECREASE_PRIORITY);
    EXPECT_EQ(Readout(), "Place 2 of 3 | fastest");

    PlaceInView(90, 80);
    EXPECT_TRUE(ReadoutBecomes("Running" + RUN_FIGURES)) << Readout();
    PlaceInView(10, 10);
    EXPECT_TRUE(std::regex_match(
        Readout(), std::regex("All 3 particles are placed: the run is under way" + RUN_FIGURES)))
        << Readout();
    ChooseMenuCommand(CMD_SUSPEND); // the next change: the refusal gives way
    EXPECT_TRUE(std::regex_match(Readout(), std::regex("Paused" + RUN_FIGURES))) << Readout();
    ChooseMenuCommand(CMD_RESUME);

    ChooseMenuCommand(CMD_TERMINATE);
    EXPECT_EQ(Readout(), "Terminated: Create for a new run | fastest");
    PlaceInView(30, 40);
    EXPECT_EQ(Readout(), "No simulation thread: Create one first | fastest");
    ChooseMenuCommand(CMD_CREATE);
    EXPECT_EQ(Readout(), "Place 0 of 3 | fastest");
    ChooseMenuCommand(CMD_SPEED_32); // a paced run names its pace
    EXPECT_EQ(Readout(), "Place 0 of 3 | 32 fps");
    ChooseMenuCommand(CMD_SPEED_FASTEST);
    EndProgramSession();
}

// Zoomed in x 2 about a point away from the particle: the speed shown while dragging is the one
// the release gives, the vector measured in simulated pixels.
TEST(Readout, DragSpeedUnderZoomIsTheReleasesSpeed) {
    StartWideProgramSession();
    ASSERT_TRUE(SetupRun("3"));
    HWND view = SimulationViewHandle;
    ZoomViewAt(WindowPixel{10, 10}, 1);
    PumpPendingMessages();
    ChoosePlacementMode(1);
    SimulateMouseInput(view, WM_LBUTTONDOWN, 60, 40, MK_LBUTTON);
    SimulateMouseInput(view, WM_MOUSEMOVE, 90, 80, MK_LBUTTON);
    PumpPendingMessages();
    EXPECT_EQ(Readout(), "Place 1 of 3 | fastest | Speed 250.0"); // (30, 40) / 2 x 10
    SimulateMouseInput(view, WM_LBUTTONUP, 90, 80, 0);
    PumpPendingMessages();
    EXPECT_EQ(std::hypot(ParticleListHead->vx, ParticleListHead->vy), 250.0);
    EndProgramSession();
}

TEST(Readout, SaysWhyClicksAfterARunPlaceNothing) {
    StartWideProgramSession();
    ASSERT_TRUE(SetupRun("2", "0.05"));
    PlaceInView(30, 40);
    PlaceInView(90, 40);
    ASSERT_TRUE(ReadoutBecomes("Finished: Terminate, then Create for a new run" + RUN_FIGURES))
        << Readout();
    PlaceInView(60, 60);
    EXPECT_TRUE(std::regex_match(
        Readout(), std::regex("The run is over: Terminate, then Create" + RUN_FIGURES)))
        << Readout();
    ChooseMenuCommand(CMD_TERMINATE);
    ChooseMenuCommand(CMD_CREATE);

    // A target raised during a run: the run keeps the particles it took.
    ASSERT_TRUE(SetupRun("2"));
    PlaceInView(30, 40);
    PlaceInView(90, 40);
    ASSERT_TRUE(ReadoutBecomes("Running" + RUN_FIGURES)) << Readout();
    ASSERT_TRUE(SetupRun("5"));
    PlaceInView(60, 60);
    EXPECT_TRUE(std::regex_match(
        Readout(),
        std::regex("A run has taken the particles: Terminate, then Create" + RUN_FIGURES)))
        << Readout();
    EndProgramSession();
}

// Right of the boxes, which keep their places, as wide as the rest of the toolbar and one line
// high; its text on one line, clipped by its right edge.
TEST(Readout, LiesRightOfTheBoxesOnOneLine) {
    StartProgramSession();
    MoveWindow(ProgramMainWindow(), 0, 0, 900, 300, TRUE);
    PumpPendingMessages();
    HWND label = ReadoutWindow();
    ASSERT_EQ(label, GetDlgItem(ShellWindows.toolbar, IDC_READOUT));
    EXPECT_EQ(GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK,
              static_cast<LONG_PTR>(SS_LEFTNOWORDWRAP));
    auto rectIn = [](HWND window) {
        RECT r{};
        GetClientRect(window, &r); // neither has a border
        MapWindowPoints(window, ShellWindows.toolbar, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT toolbar{};
    GetClientRect(ShellWindows.toolbar, &toolbar);
    RECT box = rectIn(ToolbarState.DrawModeBox);
    RECT readout = rectIn(label);
    int horizontal = LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    EXPECT_EQ(box.left, 190 * horizontal / 4); // where it has always been
    EXPECT_EQ(readout.left, 256 * horizontal / 4);
    EXPECT_GT(readout.left, box.right);
    EXPECT_EQ(readout.right, toolbar.right - 2 * horizontal / 4);
    HDC context = GetDC(label);
    TEXTMETRICA metrics{};
    GetTextMetricsA(context, &metrics);
    ReleaseDC(label, context);
    EXPECT_EQ(readout.bottom - readout.top, metrics.tmHeight);
    EXPECT_GE(readout.top, 0);
    EXPECT_LE(readout.bottom, toolbar.bottom);
    EndProgramSession();
}

TEST(ReadoutText, NumberFormatsAndWhatIsLeftOut) {
    ReadoutFacts running;
    running.phase = ReadoutPhase::Running;
    running.hasFrame = true;
    running.time = 12.3454;
    running.duration = 100000.0;
    running.hasEnergy = true;
    running.initialEnergy = -2.0;
    running.energy = -2.00000064;
    running.framesPerSecond = 64;
    EXPECT_EQ(ComposeReadout(running), "Running | t 12.345 (0.01%) | dE/E 3.2e-07 | 64 fps");

    ReadoutFacts noShare = running;
    noShare.duration = 0.0;      // no share of a Duration that is not positive
    noShare.initialEnergy = 0.0; // nor an error relative to nothing
    noShare.time = 2.5e9;
    noShare.framesPerSecond = FRAME_RATE_UNLIMITED;
    EXPECT_EQ(ComposeReadout(noShare), "Running | t 2.5e+09 | fastest");

    ReadoutFacts priorities = running;
    priorities.hasFrame = priorities.hasEnergy = false;
    priorities.showPriority = true;
    const std::pair<int, const char*> levels[] = {
        {-2, "lowest"}, {0, "normal"}, {1, "above normal"}, {2, "highest"}, {7, "7"}};
    for (const auto& [level, name] : levels) {
        priorities.priority = level;
        EXPECT_EQ(ComposeReadout(priorities), std::string("Running | 64 fps | priority: ") + name);
    }

    // A line too long gives up the priority, then the energy error, then the speed, then the
    // time; the state and the drag speed stay.
    ReadoutFacts everything = running;
    everything.showPriority = true;
    everything.dragging = true;
    everything.dragSpeed = 5.0;
    const std::pair<size_t, const char*> limits[] = {
        {1000, "Running | t 12.345 (0.01%) | dE/E 3.2e-07 | 64 fps | priority: normal | Speed 5.0"},
        {70, "Running | t 12.345 (0.01%) | dE/E 3.2e-07 | 64 fps | Speed 5.0"},
        {54, "Running | t 12.345 (0.01%) | 64 fps | Speed 5.0"},
        {45, "Running | t 12.345 (0.01%) | Speed 5.0"},
        {20, "Running | Speed 5.0"},
        {3, "Running | Speed 5.0"},
    };
    for (const auto& [longest, line] : limits) {
        EXPECT_EQ(
            ComposeReadout(everything,
                           [longest](const std::string& text) { return text.size() <= longest; }),
            line);
    }
}

// The energy error is the integration's: what merges changed is left out, and the merges are
// counted. Past 1 % the readout says the run went wrong and names the remedies; on a short line
// the warning stays longest, in its short form at the end.
TEST(ReadoutText, MergesAndTheWarningOfARunThatWentWrong) {
    ReadoutFacts run;
    run.phase = ReadoutPhase::Running;
    run.hasEnergy = true;
    run.initialEnergy = -2.0;
    const std::string warning = std::string(" | ") + ENERGY_WARNING_TEXT;
    const std::string pace = " | fastest";
    struct Case {
        double energy, mergeChange;
        int merges;
        std::string line;
    };
    const Case cases[] = {
        {-2.00000064, 0.0, 0, "Running | dE/E 3.2e-07" + pace},
        {-1.99, 0.0, 0, "Running | dE/E 5.0e-03" + pace},
        {-1.9, 0.0, 0, "Running | dE/E 5.0e-02" + warning + pace},
        {3.00000064, 5.0, 8, "Running | dE/E 3.2e-07 | merges 8" + pace},
        {3.0, 0.0, 8, "Running | dE/E 2.5e+00" + warning + " | merges 8" + pace},
    };
    for (const Case& c : cases) {
        run.energy = c.energy;
        run.mergeChange = c.mergeChange;
        run.merges = c.merges;
        EXPECT_EQ(ComposeReadout(run), c.line);
    }
    const std::pair<size_t, std::string> limits[] = {
        {100, "Running | dE/E 2.5e+00" + warning + pace},
        {90, "Running" + warning + pace},
        {70, "Running" + warning},
        {45, std::string("Running | ") + ENERGY_WARNING_SHORT_TEXT},
        {10, "Running"},
    };
    for (const auto& [longest, line] : limits) {
        EXPECT_EQ(ComposeReadout(
                      run, [longest](const std::string& text) { return text.size() <= longest; }),
                  line);
    }
}
