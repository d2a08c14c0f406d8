#include "model/simulation_settings.h"

#include <gtest/gtest.h>

// Runs before any test changes the record: what the program starts with.
TEST(SimulationSettings, StartsWithTheDefaults) {
    const SimulationSettingsRecord& s = SimulationSettings;
    EXPECT_EQ(s.PlacementMode, 12);
    EXPECT_EQ(s.MassClass, 9);
    EXPECT_EQ(s.SpriteCode, 1);
    EXPECT_EQ(s.DrawMode, 19);
    EXPECT_EQ(s.StopFlag, 0);
    EXPECT_EQ(s.StepFactor, 0.01);
    EXPECT_EQ(s.SofteningTerm, 0.05);
    EXPECT_EQ(s.Duration, 100000.0);
    EXPECT_EQ(s.OutputInterval, 0.001);
    EXPECT_EQ(s.MassScale, 1000000.0);
    EXPECT_EQ(s.SpeedScale, 10.0);
    EXPECT_EQ(s.ParticleTarget, 10);
    EXPECT_EQ(s.PlacedCount, 0);
    EXPECT_EQ(s.AllocCount, 0);
    EXPECT_EQ(s.ViewOffset.x, 0);
    EXPECT_EQ(s.ViewOffset.y, 0);
    EXPECT_EQ(s.SnapshotValid, 0);
}

TEST(SimulationSettings, ChoiceCodesAreTheStringIdentifiersOfTheirNames) {
    const int balls[] = {SPRITE_RED,   SPRITE_CYAN, SPRITE_GREEN, SPRITE_MAGENTA,
                         SPRITE_WHITE, SPRITE_GREY, SPRITE_BLUE,  SPRITE_YELLOW};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(balls[k], k + 1);
    }
    EXPECT_EQ(MASS_LIGHT, 9);
    EXPECT_EQ(MASS_MEDIUM, 10);
    EXPECT_EQ(MASS_HEAVY, 11);
    EXPECT_EQ(PLACEMENT_POINT, 12);
    EXPECT_EQ(PLACEMENT_VECTOR, 13);
    EXPECT_EQ(DRAW_ANIMATE, 19);
    EXPECT_EQ(DRAW_TRAIL, 20);
    const int pictures[] = {SPRITE_BITMAP1, SPRITE_BITMAP2, SPRITE_BITMAP3, SPRITE_BITMAP4,
                            SPRITE_BITMAP5};
    const int expected[] = {106, 109, 111, 113, 115};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(pictures[k], expected[k]);
    }
}

TEST(SimulationSettings, SharedFieldsAreLockFreeAtomics) {
    EXPECT_TRUE(std::atomic<std::int32_t>::is_always_lock_free);
    EXPECT_TRUE(std::atomic<double>::is_always_lock_free);
    SimulationSettings.StepFactor = 0.5;
    EXPECT_EQ(static_cast<double>(SimulationSettings.StepFactor), 0.5);
    SimulationSettings.StepFactor = 0.01;
}
