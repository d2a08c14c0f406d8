// Run Again and New Run in the whole program, given with their keys and from the menu: a run placed
// by hand replays to the same bits, its start outlives Terminate for Save Scenario and Run Again,
// and whatever is placed or opened next takes its place.
#include "shell/kept_start.h"

#include "display/display_windows.h"
#include "display/placement_undo.h"
#include "display/view_picture.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/scenario_file.h"
#include "model/scenario_settings.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/scenario_commands.h"
#include "shell/toolbar.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"
#include "tests/support/png_reading.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The bits of every final coordinate of the run just ended, in index order.
std::vector<std::uint64_t> FinalPositionBits() {
    std::vector<std::uint64_t> bits;
    for (int k = 0; k < SimulationSettings.PlacedCount; ++k) {
        for (const double* axis : {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z}) {
            bits.push_back(BitsOf(ReadSnapshotValue(axis, k)));
        }
    }
    return bits;
}

void PressCtrl(char key) {
    SimulateKeyInput(ProgramMainWindow(), WM_KEYDOWN, key, key - 'A' + 1, false, true);
    SimulateKeyInput(ProgramMainWindow(), WM_KEYUP, key, 0, false, true);
    PumpPendingMessages();
}

// The boxes that opened (each answered with Enter) while `act` ran.
template <typename Act>
int BoxesDuring(Act act) {
    int before = BoxesAnswered();
    PressEnterInNextBox();
    act();
    StopAnsweringBoxes();
    return BoxesAnswered() - before;
}

bool WaitForTheRunsEnd() {
    return PumpMessagesUntil([] { return SimulationThreadEnded(); }, 60000) &&
           SimulationSettings.SnapshotValid != 0;
}

// The view's pixels that are not black.
long LitViewPixels(const std::string& path) {
    std::string error;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(SaveViewPicture(path, error)) << error;
    EXPECT_TRUE(DecodePng(ReadFileBytes(path), width, height, pixels, error)) << error;
    return static_cast<long>(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }));
}

class RunAgain : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { StartProgramSession(); }
    static void TearDownTestSuite() { EndProgramSession(); }

    void SetUp() override {
        ChooseMenuCommand(CMD_TERMINATE);
        ForgetRunStart();
        RestoreDefaultSettings();
        ChooseMenuCommand(CMD_CREATE);
        ChoosePlacementMode(0);
        directory = ::testing::TempDir() + "run_again_XXXXXX";
        ASSERT_NE(mkdtemp(directory.data()), nullptr);
    }

    void TearDown() override {
        ChooseMenuCommand(CMD_TERMINATE);
        ForgetRunStart();
        RestoreDefaultSettings();
        ChooseMenuCommand(CMD_CREATE);
    }

    // Save Scenario as the command does it; with nothing to save a box says so (and is answered).
    bool Save(const std::string& path, Scenario& saved) {
        bool written = false;
        int boxes = BoxesDuring([&] { written = SaveScenarioFile(ProgramMainWindow(), path); });
        EXPECT_EQ(boxes, written ? 0 : 1);
        std::string error;
        saved = Scenario{};
        return written && ReadScenario(path, saved, error);
    }

    std::string directory;
};

// Placed by hand in Vector mode with Setup values of its own and ended by itself: Ctrl+R replays
// it; after Terminate and a change of Setup, Run Again from the menu replays it once more with the
// run's own values. Every final coordinate has the first run's bits.
TEST_F(RunAgain, AHandPlacedRunReplaysToTheSameBitsAlsoAfterTerminate) {
    ASSERT_TRUE(SetupWithTexts({"3", "0.5", "0.02", "0.002", "0.4", "2000000", "7"}));
    ChoosePlacementMode(1);
    SendMessageA(ToolbarState.SpriteBox, CB_SETCURSEL, 3, 0);
    PlaceInView(40, 30, 5, -3);
    SendMessageA(ToolbarState.SpriteBox, CB_SETCURSEL, 9, 0);
    PlaceInView(100, 60, -4, 2);
    SendMessageA(ToolbarState.MassBox, CB_SETCURSEL, 2, 0);
    PlaceInView(150, 40, 0, 6);
    ASSERT_TRUE(WaitForTheRunsEnd());
    std::vector<std::uint64_t> first = FinalPositionBits();
    ASSERT_EQ(first.size(), 9u);
    std::vector<ScenarioSetting> setup = CurrentScenarioSettings();
    HANDLE firstThread = SimulationThreadHandle;

    EXPECT_EQ(BoxesDuring([] { PressCtrl('R'); }), 0);
    EXPECT_NE(SimulationThreadHandle.load(), firstThread);
    EXPECT_EQ(SimulationSettings.PlacedCount, 3);
    ASSERT_TRUE(WaitForTheRunsEnd());
    EXPECT_EQ(FinalPositionBits(), first) << "Ctrl+R";

    ChooseMenuCommand(CMD_TERMINATE);
    ASSERT_TRUE(SetupWithTexts({"5", "0.1", "0.3", "0.01", "9", "5", "1"}));
    EXPECT_EQ(BoxesDuring([] { ChooseMenuCommand(CMD_RUN_AGAIN); }), 0);
    std::vector<ScenarioSetting> again = CurrentScenarioSettings();
    ASSERT_EQ(again.size(), setup.size());
    for (size_t k = 0; k < setup.size(); ++k) {
        EXPECT_EQ(again[k].value, setup[k].value) << setup[k].name;
    }
    ASSERT_TRUE(WaitForTheRunsEnd());
    EXPECT_EQ(FinalPositionBits(), first) << "Run Again after Terminate";
}

// Ctrl+N ends the run and leaves a new thread waiting over a black view; the start it ended is
// saved by Save Scenario until a particle is placed, which then is all there is, also once
// taken back.
TEST_F(RunAgain, NewRunKeepsTheStartForSaveUntilAParticleIsPlaced) {
    SimulationSettings.Duration = 7.0;
    PlaceInView(30, 40);
    PlaceInView(80, 20);
    ASSERT_GT(LitViewPixels(directory + "/before.png"), 0);
    HANDLE before = SimulationThreadHandle;

    PressCtrl('N');
    HANDLE after = SimulationThreadHandle;
    DWORD code = 0;
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(GetExitCodeThread(after, &code) != FALSE && code == STILL_ACTIVE);
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(SimulationSettings.SnapshotValid, 0);
    EXPECT_EQ(LitViewPixels(directory + "/after.png"), 0);

    Scenario saved;
    ASSERT_TRUE(Save(directory + "/kept.scn", saved));
    ASSERT_EQ(saved.particles.size(), 2u);
    EXPECT_EQ(saved.particles[1].x, 80.0);
    EXPECT_NE(std::find_if(
                  saved.settings.begin(), saved.settings.end(),
                  [](const ScenarioSetting& s) { return s.name == "Duration" && s.value == 7.0; }),
              saved.settings.end());

    PlaceInView(60, 60);
    ASSERT_TRUE(Save(directory + "/placed.scn", saved));
    ASSERT_EQ(saved.particles.size(), 1u);
    EXPECT_EQ(saved.particles[0].x, 60.0);
    ASSERT_TRUE(UndoLastPlacement());
    EXPECT_FALSE(Save(directory + "/none.scn", saved)) << "the placement forgot the kept start";
}

// With nothing placed and nothing kept, Run Again says so in a box and leaves the waiting thread;
// a scenario opened after a run takes the place of its start, also once its particle is taken
// back.
TEST_F(RunAgain, NothingToRunAgainSaysSoAndAnOpenedFileForgetsTheStart) {
    HANDLE waiting = SimulationThreadHandle;
    EXPECT_EQ(BoxesDuring([] { PressCtrl('R'); }), 1);
    EXPECT_EQ(SimulationThreadHandle.load(), waiting);

    PlaceInView(30, 40);
    ChooseMenuCommand(CMD_TERMINATE);
    ASSERT_TRUE(HasKeptRunStart());
    std::string path = directory + "/one.scn";
    std::ofstream(path) << "particle 50 50 0 0 5\n";
    ASSERT_TRUE(OpenScenarioFile(ProgramMainWindow(), path));
    EXPECT_FALSE(HasKeptRunStart());
    ASSERT_TRUE(UndoLastPlacement());
    EXPECT_EQ(BoxesDuring([] { ChooseMenuCommand(CMD_RUN_AGAIN); }), 1);
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
}

} // namespace
