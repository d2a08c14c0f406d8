// Hostile Setup values in the whole program: typed into the real Setup dialog, then particles
// placed through the view and a real run. Whatever is typed, nothing crashes, the window keeps
// answering, Terminate ends the run and gives every block back, and the run does what the
// values ask for: it ends by itself, draws on, or never starts.
#include "display/display_windows.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "shell/menu_commands.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// What the user sees once the particles are placed.
enum class Seen {
    EndsByItself,        // the run ends by itself
    EndsAfterFirstFrame, // the run ends by itself with no frame after the first
    DrawsOn,             // frames keep coming until Terminate
    NeverStarts,         // the particles stay placed and no run starts
    NothingPlaced,       // a run without particles starts and ends at once; clicks place nothing
    EmptyRunDrawsOn,     // a run without particles starts and draws empty frames until Terminate
};

constexpr bool LOST = true; // the run ends with the particles' positions lost (not numbers)

constexpr int ALL_FIELDS = -1;

struct HostileCase {
    const char* name;
    int field; // 0 "Number of particles" .. 6 "Speed Scale Factor", or ALL_FIELDS
    const char* typed;
    Seen seen;
    bool positionsLost = false;
};

// Named in the test output by the case's name rather than its bytes.
void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

// Two light particles of mass 1000, 40 pixels apart, each drawn with a short vector; 100 frames
// (Time step 0.01, Duration 1) unless a hostile value says otherwise.
const std::array<std::string, 7> BASE_TEXTS = {"2", "0.05", "0.01", "0.01", "1", "1000", "10"};

const HostileCase CASES[] = {
    {"AllEmpty", ALL_FIELDS, "", Seen::NothingPlaced},
    {"AllSpaces", ALL_FIELDS, "   ", Seen::EmptyRunDrawsOn},
    {"ParticlesNegative", 0, "-3", Seen::NothingPlaced},
    {"ParticlesZero", 0, "0", Seen::NothingPlaced},
    {"ParticlesHuge", 0, "999999999", Seen::NeverStarts},
    {"ParticlesNan", 0, "nan", Seen::NothingPlaced},
    {"Particles1e308", 0, "1e308", Seen::EndsByItself},
    {"AccuracyNan", 1, "nan", Seen::EndsByItself},
    {"AccuracyInf", 1, "inf", Seen::EndsByItself},
    {"AccuracyMinusInf", 1, "-inf", Seen::EndsByItself},
    {"Accuracy1e308", 1, "1e308", Seen::EndsByItself},
    {"AccuracyMinusZero", 1, "-0", Seen::EndsByItself},
    {"Accuracy1e320", 1, "1e-320", Seen::EndsByItself},
    {"SofteningNan", 2, "nan", Seen::EndsByItself},
    {"SofteningInf", 2, "inf", Seen::EndsByItself},
    {"SofteningMinusInf", 2, "-inf", Seen::EndsByItself},
    {"Softening1e308", 2, "1e308", Seen::EndsByItself},
    {"SofteningMinusZero", 2, "-0", Seen::EndsByItself},
    {"Softening1e320", 2, "1e-320", Seen::EndsByItself, LOST},
    {"TimeStepNan", 3, "nan", Seen::EndsAfterFirstFrame},
    {"TimeStepInf", 3, "inf", Seen::EndsAfterFirstFrame},
    {"TimeStepMinusInf", 3, "-inf", Seen::DrawsOn},
    {"TimeStep1e308", 3, "1e308", Seen::EndsByItself, LOST},
    {"TimeStepMinusZero", 3, "-0", Seen::DrawsOn},
    {"TimeStep1e320", 3, "1e-320", Seen::DrawsOn},
    {"TimeStepZero", 3, "0", Seen::DrawsOn},
    {"TimeStepNegative", 3, "-0.01", Seen::DrawsOn},
    {"DurationNan", 4, "nan", Seen::DrawsOn},
    {"DurationInf", 4, "inf", Seen::DrawsOn},
    {"DurationMinusInf", 4, "-inf", Seen::EndsAfterFirstFrame},
    {"Duration1e308", 4, "1e308", Seen::DrawsOn},
    {"DurationMinusZero", 4, "-0", Seen::EndsByItself},
    {"Duration1e320", 4, "1e-320", Seen::EndsByItself},
    {"DurationNegative", 4, "-1", Seen::EndsAfterFirstFrame},
    {"DurationZero", 4, "0", Seen::EndsByItself},
    {"DurationEmpty", 4, "", Seen::DrawsOn},
    {"MassNan", 5, "nan", Seen::EndsByItself},
    {"MassInf", 5, "inf", Seen::EndsByItself},
    {"MassMinusInf", 5, "-inf", Seen::EndsByItself},
    {"Mass1e308", 5, "1e308", Seen::EndsByItself},
    {"MassMinusZero", 5, "-0", Seen::EndsByItself},
    {"Mass1e320", 5, "1e-320", Seen::EndsByItself},
    {"SpeedNan", 6, "nan", Seen::EndsByItself, LOST},
    {"SpeedInf", 6, "inf", Seen::EndsByItself, LOST},
    {"SpeedMinusInf", 6, "-inf", Seen::EndsByItself, LOST},
    {"Speed1e308", 6, "1e308", Seen::EndsByItself, LOST},
    {"SpeedMinusZero", 6, "-0", Seen::EndsByItself},
    {"Speed1e320", 6, "1e-320", Seen::EndsByItself},
};

// Generous limits: the sanitizer builds run several times slower.
constexpr int RUN_LIMIT_MS = 30000;
constexpr int ANSWER_LIMIT_MS = 1200;

class HostileSetup : public ::testing::TestWithParam<HostileCase> {
  protected:
    static void SetUpTestSuite() { StartProgramSession(); }
    static void TearDownTestSuite() { EndProgramSession(); }

    void TearDown() override {
        // The next case starts from a thread waiting for the default number of particles.
        ChooseMenuCommand(CMD_TERMINATE);
        RestoreDefaultSettings();
        ChooseMenuCommand(CMD_CREATE);
    }

    static std::array<std::string, 7> TextsOf(const HostileCase& c) {
        std::array<std::string, 7> texts = BASE_TEXTS;
        for (int k = 0; k < 7; ++k) {
            if (c.field == ALL_FIELDS || c.field == k) {
                texts[k] = c.typed;
            }
        }
        return texts;
    }
};

// After a run, the snapshot holds the positions that were written back: lost ones are no number
// or infinitely far (the records then hold -32768, or the far pixel's low 16 bits).
void ExpectPositionsLost(bool lost) {
    for (int k = 0; k < DisplaySnapshot.count; ++k) {
        bool finite = std::isfinite(ReadSnapshotValue(DisplaySnapshot.x, k)) &&
                      std::isfinite(ReadSnapshotValue(DisplaySnapshot.y, k));
        EXPECT_EQ(!finite, lost) << "particle " << k;
    }
}

} // namespace

TEST_P(HostileSetup, RunsAsTheValuesSayAndTerminateGivesEverythingBack) {
    const HostileCase& c = GetParam();
    int allocatedBefore = SimulationSettings.AllocCount;
    ASSERT_TRUE(SetupWithTexts(TextsOf(c)));
    int framesBefore = FramesDrawn();

    ChoosePlacementMode(1); // Vector mode: the speed scale takes part
    PlaceInView(30, 40, 2, 1);
    PlaceInView(70, 40, -2, -1);

    switch (c.seen) {
    case Seen::EndsByItself:
    case Seen::EndsAfterFirstFrame:
        EXPECT_TRUE(PumpMessagesUntil(SimulationThreadEnded, RUN_LIMIT_MS));
        EXPECT_EQ(SimulationSettings.SnapshotValid, 1);
        if (c.seen == Seen::EndsAfterFirstFrame) {
            EXPECT_EQ(FramesDrawn() - framesBefore, 1);
        } else {
            EXPECT_GT(FramesDrawn() - framesBefore, 1);
        }
        ExpectPositionsLost(c.positionsLost);
        break;
    case Seen::DrawsOn:
        EXPECT_TRUE(
            PumpMessagesUntil([&] { return FramesDrawn() - framesBefore >= 50; }, RUN_LIMIT_MS));
        EXPECT_FALSE(SimulationThreadEnded());
        break;
    case Seen::NeverStarts:
        PumpMessagesUntil([] { return false; }, 300);
        EXPECT_EQ(SimulationSettings.PlacedCount, 2);
        EXPECT_EQ(SimulationSettings.SnapshotValid, 0);
        EXPECT_FALSE(SimulationThreadEnded());
        break;
    case Seen::NothingPlaced:
        EXPECT_TRUE(PumpMessagesUntil(SimulationThreadEnded, RUN_LIMIT_MS));
        EXPECT_EQ(SimulationSettings.PlacedCount, 0);
        break;
    case Seen::EmptyRunDrawsOn:
        EXPECT_TRUE(
            PumpMessagesUntil([&] { return FramesDrawn() - framesBefore >= 50; }, RUN_LIMIT_MS));
        EXPECT_FALSE(SimulationThreadEnded());
        EXPECT_EQ(SimulationSettings.PlacedCount, 0);
        break;
    }
    EXPECT_TRUE(InterfaceAnswersWithin(ANSWER_LIMIT_MS));

    ChooseMenuCommand(CMD_TERMINATE);
    EXPECT_EQ(SimulationThreadHandle.load(), nullptr);
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(SimulationSettings.SnapshotValid, 0);
    EXPECT_EQ(SimulationSettings.AllocCount, allocatedBefore);
    EXPECT_TRUE(InterfaceAnswersWithin(ANSWER_LIMIT_MS));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSetup, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// Two particles on one pixel without softening: their pair gives no finite pull, so it adds
// nothing, and neither they nor the third particle that pulls on them lose their positions.
TEST_F(HostileSetup, TwoParticlesOnOnePixelWithoutSofteningKeepTheRunFinite) {
    int allocatedBefore = SimulationSettings.AllocCount;
    ASSERT_TRUE(SetupWithTexts({"3", "0", "0.01", "0.01", "1", "1000", "10"}));
    ChoosePlacementMode(1);
    PlaceInView(50, 40);
    PlaceInView(50, 40);
    PlaceInView(90, 40, -2, 1);
    ASSERT_TRUE(PumpMessagesUntil(SimulationThreadEnded, RUN_LIMIT_MS));
    ExpectPositionsLost(false);
    EXPECT_TRUE(InterfaceAnswersWithin(ANSWER_LIMIT_MS));
    ChooseMenuCommand(CMD_TERMINATE);
    EXPECT_EQ(SimulationSettings.AllocCount, allocatedBefore);
    EXPECT_EQ(SimulationSettings.SnapshotValid, 0);
}
