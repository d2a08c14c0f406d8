/*
 * Checks the process-wide settings record field by field against literal defaults, so a changed
 * default fails here until the matching literal is changed too.
 */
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
    // EXPECT_EQ compares floating-point values exactly, with no tolerance: a default stored in
    // single precision would not equal the double 0.01 and would fail.
    EXPECT_EQ(s.StepFactor, 0.01);
    EXPECT_EQ(s.SofteningTerm, 0.05);
    EXPECT_EQ(s.Duration, 100000.0);
    EXPECT_EQ(s.OutputInterval, 0.001);
    EXPECT_EQ(s.MassScale, 1000000.0);
    EXPECT_EQ(s.SpeedScale, 10.0);
    EXPECT_EQ(s.ParticleTarget, 10);
    EXPECT_EQ(s.FollowMode, CMD_FOLLOW_OFF);
    EXPECT_EQ(s.PlacedCount, 0);
    EXPECT_EQ(s.AllocCount, 0);
    EXPECT_EQ(s.ViewOffset.x, 0);
    EXPECT_EQ(s.ViewOffset.y, 0);
    EXPECT_EQ(s.ViewZoom.exponent, 0);
    EXPECT_EQ(s.ViewZoom.shiftX, 0);
    EXPECT_EQ(s.ViewZoom.shiftY, 0);
    EXPECT_EQ(s.SnapshotValid, 0);
}
