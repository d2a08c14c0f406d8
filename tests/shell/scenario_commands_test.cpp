// Scenarios in the whole program: a file's particles placed as clicks place them, the question
// before a run is terminated for one, files refused whole, and a run placed by hand, saved and
// replayed by the batch runner to the same bits as the window's own run.
#include "shell/scenario_commands.h"

#include "display/display_windows.h"
#include "display/frame_drawing.h"
#include "display/sprite_catalogue.h"
#include "integrator/display_snapshot.h"
#include "integrator/frame_pacing.h"
#include "model/particle_list.h"
#include "model/scenario_file.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/message_loop.h"
#include "platform/resources.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/kept_start.h"
#include "shell/main_layout.h"
#include "shell/toolbar.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"
#include "tests/support/png_reading.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// The fields of a placed record that the tests compare. The picture is held as its sprite code,
// not its image, so that it can be checked against the SPRITE_ constants.
struct PlacedParticle {
    int x, y;
    double vx, vy, mass;
    int sprite;
};

// The placed records in placing order (the oldest first).
std::vector<PlacedParticle> PlacedParticles() {
    std::vector<PlacedParticle> placed;
    ForEachPlacedRecord(SimulationSettings.PlacedCount, [&](int, const ParticleRecord* record) {
        // The walk gives the newest record first, so putting each one at the front turns the list
        // round: placed[0] is the first particle placed.
        placed.insert(placed.begin(), {record->placedX, record->placedY, record->vx, record->vy,
                                       record->mass, SpriteCodeOfImage(record->image)});
    });
    return placed;
}

// Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal and finds a NaN different
// even from itself. The copy through memcpy is the defined way to read a double's bytes as an
// integer.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The "end" rows of the batch runner on the file: x, y and z of each particle, index order.
std::vector<double> BatchEndPositions(const std::string& path) {
    // The single quotes keep a path with spaces as one argument, so the path itself must not
    // contain one.
    std::string command = std::string(ASTRELON_BATCH_PROGRAM) + " '" + path + "' 2>/dev/null";
    std::FILE* output = popen(command.c_str(), "r");
    std::vector<double> positions;
    char line[512];
    while (output != nullptr && std::fgets(line, sizeof line, output) != nullptr) {
        // A row "end,0.4,1,2.5,3,-1" is walked comma by comma: past "0.4", past "1", then 2.5, 3
        // and -1 are stored. The index is skipped, not checked, so the result relies on the rows
        // coming in index order.
        if (std::strncmp(line, "end,", 4) == 0) {
            char* at = std::strchr(line + 4, ',') + 1; // past the time
            at = std::strchr(at, ',') + 1;             // past the index
            for (int k = 0; k < 3; ++k) {
                // strtod moves `at` to the first character after the number, and the next line
                // steps over a comma there. The bits survive the trip through text only if the
                // runner prints enough digits to identify each double.
                positions.push_back(std::strtod(at, &at));
                at += *at == ',' ? 1 : 0;
            }
        }
    }
    // pclose waits for the runner and gives its exit status, and a popen that failed counts as -1,
    // so both cases fail here. It is an EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    EXPECT_EQ(output != nullptr ? pclose(output) : -1, 0);
    return positions;
}

class ScenarioCommands : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { StartProgramSession(); }
    static void TearDownTestSuite() { EndProgramSession(); }

    void SetUp() override {
        ChooseMenuCommand(CMD_TERMINATE);
        ForgetRunStart(); // the start of the last test's run, which Terminate keeps
        RestoreDefaultSettings();
        ChooseMenuCommand(CMD_CREATE);
        ChoosePlacementMode(0);
        directory = ::testing::TempDir() + "scenario_commands_XXXXXX";
        ASSERT_NE(mkdtemp(directory.data()), nullptr);
    }

    void TearDown() override {
        ChooseMenuCommand(CMD_TERMINATE);
        RestoreDefaultSettings();
        ChooseMenuCommand(CMD_CREATE);
    }

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = directory + "/" + name;
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so the text is complete on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Opens the file; a box that opens is answered with `key`. The boxes answered.
    int OpenAnswering(const std::string& path, bool& opened, WPARAM key = VK_RETURN) {
        int before = BoxesAnswered();
        // The answer is prepared before the call because OpenScenarioFile does not return while
        // its box is open. Counting from `before` leaves out the boxes that earlier steps
        // answered.
        PressEnterInNextBox(key);
        opened = OpenScenarioFile(ProgramMainWindow(), path);
        int answered = BoxesAnswered() - before;
        StopAnsweringBoxes(); // no box came: the next one is not this call's
        return answered;
    }

    std::string directory;
};

TEST_F(ScenarioCommands, OpenReplacesTheSetupValuesAndPlacesTheParticlesInTheFilesOrder) {
    SimulationSettings.Duration = 5.0; // not in the file: back to its default
    SimulationSettings.SpeedScale = 3.0;
    std::string path = Write("three.scn", "set SofteningTerm 0.25\n"
                                          "set StepFactor 0.02\n"
                                          "set OutputInterval 0.002\n"
                                          "set ParticleTarget 99\n" // the count wins
                                          "set MassScale 7\n"
                                          "pace 2048\n"
                                          "particle 20 30 1.5 -2 1e6 Cyan\n"
                                          "particle 60 40 0 0 2e6\n"
                                          "particle 90 50 -0.25 3 inf Bitmap3\n");
    SimulationSettings.SpriteCode = SPRITE_RED; // the toolbar's choice, for the line without one
    bool opened = false;
    EXPECT_EQ(OpenAnswering(path, opened), 0) << "nothing was placed: no question";
    ASSERT_TRUE(opened);

    EXPECT_EQ(SimulationSettings.SofteningTerm, 0.25);
    EXPECT_EQ(SimulationSettings.StepFactor, 0.02);
    EXPECT_EQ(SimulationSettings.OutputInterval, 0.002);
    EXPECT_EQ(SimulationSettings.MassScale, 7.0);
    EXPECT_EQ(SimulationSettings.Duration, 100000.0);
    EXPECT_EQ(SimulationSettings.SpeedScale, 10.0);
    EXPECT_EQ(SimulationSettings.ParticleTarget, 3);
    EXPECT_EQ(FrameRateLimit(), 2048); // the file's pace, for the run and those after it
    ChooseMenuCommand(CMD_SPEED_FASTEST);
    std::vector<PlacedParticle> placed = PlacedParticles();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].x, 20);
    EXPECT_EQ(placed[0].y, 30);
    EXPECT_EQ(placed[0].vx, 1.5);
    EXPECT_EQ(placed[0].vy, -2.0);
    EXPECT_EQ(placed[0].mass, 1e6);
    EXPECT_EQ(placed[0].sprite, SPRITE_CYAN);
    EXPECT_EQ(placed[1].sprite, SPRITE_RED);
    EXPECT_EQ(placed[2].mass, HUGE_VAL);
    EXPECT_EQ(placed[2].sprite, SPRITE_BITMAP3);
    // The run starts as after the last click.
    int framesBefore = FramesDrawn();
    EXPECT_TRUE(PumpMessagesUntil([&] { return FramesDrawn() > framesBefore; }));
}

TEST_F(ScenarioCommands, WithParticlesPlacedOpenAsksAndNoLeavesEverything) {
    std::string path = Write("one.scn", "set Duration 4\nparticle 50 50 0 0 5\n");
    PlaceInView(10, 10);
    PlaceInView(30, 20);
    SimulationSettings.Duration = 9.0;
    // The handle identifies the run: the same handle after Esc means the old run was kept, a
    // different one after Enter means it was replaced.
    HANDLE threadBefore = SimulationThreadHandle;

    // Starts as true, so the false expected below can only come from the call.
    bool opened = true;
    EXPECT_EQ(OpenAnswering(path, opened, VK_ESCAPE), 1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(SimulationSettings.PlacedCount, 2);
    EXPECT_EQ(SimulationSettings.Duration, 9.0);
    EXPECT_EQ(SimulationThreadHandle.load(), threadBefore);

    EXPECT_EQ(OpenAnswering(path, opened, VK_RETURN), 1); // Yes, the default
    EXPECT_TRUE(opened);
    EXPECT_NE(SimulationThreadHandle.load(), threadBefore);
    std::vector<PlacedParticle> placed = PlacedParticles();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].x, 50);
    EXPECT_EQ(placed[0].mass, 5.0);
    EXPECT_EQ(SimulationSettings.Duration, 4.0);
}

TEST_F(ScenarioCommands, AFaultyFileIsRefusedWholeWithABoxAndTheWindowAnswers) {
    std::string million;
    // One line is 19 characters, so a million of them take 19,000,000, which fits the 20,971,520
    // reserved. "many.scn" asks for 20 characters per particle, which is enough for at least
    // SCENARIO_MAX_PARTICLES + 1 whole lines.
    million.reserve(20u << 20);
    for (int k = 0; k < 1000000; ++k) {
        million += "particle 1 2 3 4 5\n";
    }
    // In "picture.scn" and "fraction.scn" the first particle is good and the second is not, so
    // placing line by line would leave one behind. "junk.scn" gives its length of 10 because it
    // contains zero bytes, and its literal is split because the E of ELF would otherwise be read
    // as part of the hex escape.
    struct Case {
        const char* name;
        std::string text; // empty: no such file
    } cases[] = {
        {"missing.scn", ""},
        {"junk.scn", std::string("\x7f"
                                 "ELF\x02\x01\x01\0\0\0",
                                 10) +
                         "particle 1 2 3 4 5\n"},
        {"latin1.scn", "# caf\xe9\nparticle 1 2 3 4 5\n"},
        {"million.scn", million},
        {"many.scn", million.substr(0, 20 * (SCENARIO_MAX_PARTICLES + 1))},
        {"picture.scn", "particle 1 2 0 0 1 Red\nparticle 3 4 0 0 1 Purple\n"},
        {"fraction.scn", "particle 1 2 0 0 1\nparticle 3.5 4 0 0 1\n"},
        {"range.scn", "particle 1 40000 0 0 1\n"},
        {"nan.scn", "particle nan 4 0 0 1\n"},
        {"empty.scn", "# nothing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = directory + "/" + c.name;
        if (!c.text.empty()) {
            Write(c.name, c.text);
        }
        // Differs from the default of 100000, so a refusal that had already reset the settings
        // would show up below.
        SimulationSettings.Duration = 9.0;
        bool opened = true;
        EXPECT_EQ(OpenAnswering(path, opened), 1);
        EXPECT_FALSE(opened);
        EXPECT_EQ(SimulationSettings.PlacedCount, 0);
        EXPECT_EQ(SimulationSettings.Duration, 9.0);
        EXPECT_EQ(SimulationSettings.ParticleTarget, 10);
        EXPECT_TRUE(InterfaceAnswersWithin(1000));
    }
}

// With a target of 0 or less a thread begins a run of whatever has been placed at once, also of
// nothing: Open asks as before any run is lost (No leaves it), and Yes gives the file's run all
// the same. Without a thread there is nothing to lose and no question.
TEST_F(ScenarioCommands, OpenWorksWhateverTheTargetAndAsksBeforeARunIsLost) {
    std::string path = Write("three.scn", "set Duration 4\n"
                                          "particle 20 30 0 0 1\n"
                                          "particle 60 40 0 0 2\n"
                                          "particle 90 50 0 0 3\n");
    struct Case {
        int target;
        int placedBefore;
        bool thread; // false: terminated before Open
    } cases[] = {{0, 0, true}, {-1, 0, true}, {0, 2, true}, {-1, 2, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target) + ", " + std::to_string(c.placedBefore) +
                     " placed" + (c.thread ? "" : ", no thread"));
        ChooseMenuCommand(CMD_TERMINATE);
        SimulationSettings.ParticleTarget = 10;
        ChooseMenuCommand(CMD_CREATE);
        for (int k = 0; k < c.placedBefore; ++k) {
            PlaceInView(10 + 10 * k, 10);
        }
        SimulationSettings.Duration = 9.0;
        SimulationSettings.ParticleTarget = c.target; // as Setup stores it
        ASSERT_TRUE(PumpMessagesUntil([] { return SimulationSettings.SnapshotValid != 0; }));
        bool opened = false;
        if (c.thread) {
            HANDLE threadBefore = SimulationThreadHandle;
            EXPECT_EQ(OpenAnswering(path, opened, VK_ESCAPE), 1);
            EXPECT_FALSE(opened);
            EXPECT_EQ(SimulationSettings.ParticleTarget, c.target);
            EXPECT_EQ(SimulationSettings.Duration, 9.0);
            EXPECT_EQ(SimulationSettings.PlacedCount, c.placedBefore);
            EXPECT_NE(SimulationSettings.SnapshotValid, 0);
            EXPECT_EQ(SimulationThreadHandle.load(), threadBefore);
        } else {
            ChooseMenuCommand(CMD_TERMINATE);
        }
        EXPECT_EQ(OpenAnswering(path, opened), c.thread ? 1 : 0);
        ASSERT_TRUE(opened);
        EXPECT_EQ(SimulationSettings.ParticleTarget, 3);
        EXPECT_EQ(SimulationSettings.Duration, 4.0);
        ASSERT_EQ(PlacedParticles().size(), 3u);
        EXPECT_EQ(PlacedParticles()[2].mass, 3.0);
        // The file's run, not an empty one begun before its particles came.
        EXPECT_TRUE(PumpMessagesUntil([] {
            return SimulationSettings.SnapshotValid.Acquire() != 0 && DisplaySnapshot.count == 3;
        }));
    }
}

// A named pipe with no writer would hold the interface thread in its open for good.
TEST_F(ScenarioCommands, ANamedPipeIsRefusedAtOnceWithABox) {
    std::string fifo = directory + "/pipe.scn";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    SimulationSettings.Duration = 9.0;
    bool opened = true;
    EXPECT_EQ(OpenAnswering(fifo, opened), 1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(SimulationSettings.Duration, 9.0);
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_TRUE(InterfaceAnswersWithin(1000));
}

TEST_F(ScenarioCommands, SaveWithNothingPlacedSaysSoAndWritesNothing) {
    std::string path = directory + "/nothing.scn";
    int before = BoxesAnswered();
    PressEnterInNextBox();
    EXPECT_FALSE(SaveScenarioFile(ProgramMainWindow(), path));
    EXPECT_EQ(BoxesAnswered() - before, 1);
    struct stat status {};
    EXPECT_NE(stat(path.c_str(), &status), 0);
    // From the menu the box comes before the file dialog would open.
    PressEnterInNextBox();
    ChooseMenuCommand(CMD_SAVE_SCENARIO);
    EXPECT_EQ(BoxesAnswered() - before, 2);
}

// A run placed by hand in Vector mode with its own Setup values, ended by itself: the saved file
// gives the batch runner the same final positions, bit for bit, and the same write-back.
TEST_F(ScenarioCommands, ASavedRunReplaysInTheBatchRunnerToTheSameBits) {
    ASSERT_TRUE(SetupWithTexts({"3", "0.5", "0.02", "0.002", "0.4", "2000000", "7"}));
    ChoosePlacementMode(1);
    SendMessageA(ToolbarState.SpriteBox, CB_SETCURSEL, 3, 0);
    PlaceInView(40, 30, 5, -3);
    SendMessageA(ToolbarState.SpriteBox, CB_SETCURSEL, 9, 0);
    PlaceInView(100, 60, -4, 2);
    SendMessageA(ToolbarState.MassBox, CB_SETCURSEL, 2, 0);
    PlaceInView(150, 40, 0, 6);
    ASSERT_TRUE(PumpMessagesUntil([] { return SimulationThreadEnded(); }, 60000));
    ASSERT_NE(SimulationSettings.SnapshotValid, 0);

    std::string path = directory + "/replay.scn";
    ChooseMenuCommand(CMD_SPEED_128); // saved with the file
    ASSERT_TRUE(SaveScenarioFile(ProgramMainWindow(), path));
    ChooseMenuCommand(CMD_SPEED_FASTEST);
    Scenario saved;
    std::string error;
    ASSERT_TRUE(ReadScenario(path, saved, error)) << error;
    ASSERT_EQ(saved.particles.size(), 3u);
    EXPECT_EQ(saved.particles[0].x, 40.0) << "saved as placed, not as written back";
    EXPECT_EQ(saved.particles[0].vx, 5 * 7.0);
    EXPECT_EQ(saved.particles[2].mass, 2000000 * 100.0);
    EXPECT_NE(saved.particles[0].sprite, saved.particles[1].sprite);
    EXPECT_EQ(saved.pace, 128);

    std::vector<double> batch = BatchEndPositions(path);
    ASSERT_EQ(batch.size(), 9u);
    int differing = 0;
    ForEachPlacedRecord(3, [&](int k, const ParticleRecord* record) {
        double window[3] = {ReadSnapshotValue(DisplaySnapshot.x, k),
                            ReadSnapshotValue(DisplaySnapshot.y, k),
                            ReadSnapshotValue(DisplaySnapshot.z, k)};
        for (int axis = 0; axis < 3; ++axis) {
            differing += BitsOf(window[axis]) != BitsOf(batch[3 * k + axis]);
        }
        EXPECT_EQ(record->x, RecordCoordinate(batch[3 * k]));
        EXPECT_EQ(record->y, RecordCoordinate(batch[3 * k + 1]));
    });
    EXPECT_EQ(differing, 0);
    std::printf("replay: 3 particles, %d of 9 final coordinates differ from the window's run\n",
                differing);
}

// The three File commands as a user gives them: the path typed into the system's dialog and
// Enter pressed; Esc cancels and changes nothing.
TEST_F(ScenarioCommands, TheFileMenuAsksForItsFilesInTheSystemsDialogs) {
    auto typing = [](const std::string& text) {
        // The text is captured by value because the returned function runs later, when the dialog
        // is open and the argument of `typing` may be gone.
        return [text](HWND) { SimulateTextToFront(text.c_str()); };
    };
    std::string path = Write("two.scn", "particle 60 40 0 0 1e8 Yellow\n"
                                        "particle 90 40 0 -300 1 Cyan\n");
    SendMessageA(ToolbarState.DrawModeBox, CB_SETCURSEL, 1, 0); // Trail mode
    int framesBefore = FramesDrawn();
    ASSERT_TRUE(WhileDialogOpen(CMD_OPEN_SCENARIO, typing(path), VK_RETURN));
    EXPECT_EQ(SimulationSettings.PlacedCount, 2);
    // Fifty more frames let the light particle, which starts 30 to the right of the heavy one with
    // a speed of 300, draw a trail long enough to be counted in the picture.
    ASSERT_TRUE(PumpMessagesUntil([&] { return FramesDrawn() > framesBefore + 50; }));

    // The name is typed without an extension and read back as "view.png", so the command has to
    // add it. The scenario saved below gets its ".scn" the same way.
    ASSERT_TRUE(WhileDialogOpen(CMD_SAVE_PICTURE, typing(directory + "/view"), VK_RETURN));
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::string error;
    ASSERT_TRUE(DecodePng(ReadFileBytes(directory + "/view.png"), width, height, pixels, error))
        << error;
    // What the main window shows of the view: its lowest rows lie below the main window.
    RECT view{};
    GetClientRect(SimulationViewHandle, &view);
    RECT main{};
    GetClientRect(ProgramMainWindow(), &main);
    int viewTop = ComputeMainLayout(main.right, main.bottom, HIWORD(GetDialogBaseUnits())).view.y;
    EXPECT_EQ(width, view.right);
    // If the main window's client area were 400 high and the view began at 40, the picture would
    // have 359 rows. The next check makes sure that this is really less than the view's full
    // height.
    EXPECT_EQ(height, main.bottom - viewTop - 1); // below the view's border
    EXPECT_LT(height, view.bottom);
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }),
              100)
        << "the trail is in the picture";

    ASSERT_TRUE(WhileDialogOpen(CMD_SAVE_SCENARIO, typing(directory + "/again"), VK_RETURN));
    Scenario saved;
    ASSERT_TRUE(ReadScenario(directory + "/again.scn", saved, error)) << error;
    ASSERT_EQ(saved.particles.size(), 2u);
    EXPECT_EQ(saved.particles[1].vy, -300.0);
    EXPECT_EQ(saved.particles[1].sprite, SPRITE_CYAN);

    ASSERT_TRUE(WhileDialogOpen(
        CMD_OPEN_SCENARIO, [](HWND) {}, VK_ESCAPE));
    EXPECT_EQ(SimulationSettings.PlacedCount, 2);
    EXPECT_TRUE(InterfaceAnswersWithin(1000));
    // The session is shared and TearDown does not touch this box, so the test itself puts it back
    // to its first item.
    SendMessageA(ToolbarState.DrawModeBox, CB_SETCURSEL, 0, 0);
}

} // namespace

// Merge on Contact from the menu on the ten-particle collapse clicked near the centre: the run
// merges, its saved file carries the setting, and the batch runner on that file merges the same
// particles at the same frames, to the same final bits.
TEST_F(ScenarioCommands, AMergingRunReplaysInTheBatchRunnerToTheSameBits) {
    HMENU menu = GetMenu(ProgramMainWindow());
    auto checked = [menu] {
        return (GetMenuState(menu, CMD_MERGE_ON_CONTACT, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_FALSE(checked());
    ChooseMenuCommand(CMD_MERGE_ON_CONTACT);
    EXPECT_TRUE(checked());
    EXPECT_EQ(SimulationSettings.MergeOnContact, 1);
    SimulationSettings.Duration = 2.0;
    for (int k = 0; k < 10; ++k) {
        PlaceInView(200 + 37 * k, 300 + 41 * (k % 3));
    }
    ASSERT_TRUE(PumpMessagesUntil([] { return SimulationThreadEnded(); }, 60000));
    ASSERT_NE(SimulationSettings.SnapshotValid, 0);
    int left = DisplaySnapshot.count;
    EXPECT_LT(left, 10);

    std::string path = directory + "/merging.scn";
    ASSERT_TRUE(SaveScenarioFile(ProgramMainWindow(), path));
    std::ifstream saved(path);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("set MergeOnContact 1\n"), std::string::npos) << text;

    std::vector<double> batch = BatchEndPositions(path);
    ASSERT_EQ(batch.size(), 3u * static_cast<size_t>(left));
    int differing = 0;
    for (int k = 0; k < left; ++k) {
        double window[3] = {ReadSnapshotValue(DisplaySnapshot.x, k),
                            ReadSnapshotValue(DisplaySnapshot.y, k),
                            ReadSnapshotValue(DisplaySnapshot.z, k)};
        for (int axis = 0; axis < 3; ++axis) {
            differing += BitsOf(window[axis]) != BitsOf(batch[3 * k + axis]);
        }
    }
    EXPECT_EQ(differing, 0);
    // Off again from the menu; a scenario without the setting opens with merging off too.
    ChooseMenuCommand(CMD_MERGE_ON_CONTACT);
    EXPECT_FALSE(checked());
    EXPECT_EQ(SimulationSettings.MergeOnContact, 0);
}
