/*
 * Writes fixed defaults into the one global settings record before and after each test, so changes
 * made by one test do not reach the next.
 */
#include "tests/support/settings_fixture.h"

#include "model/particle_list.h"
#include "model/simulation_settings.h"

void RestoreDefaultSettings() {
    SimulationSettingsRecord& s = SimulationSettings;
    s.PlacementMode = PLACEMENT_POINT;
    s.MassClass = MASS_LIGHT;
    s.SpriteCode = SPRITE_RED;
    s.DrawMode = DRAW_ANIMATE;
    s.StopFlag = 0;
    s.StepFactor = 0.01;
    s.SofteningTerm = 0.05;
    s.Duration = 100000.0;
    s.OutputInterval = 0.001;
    s.MassScale = 1000000.0;
    s.SpeedScale = 10.0;
    s.ParticleTarget = 10;
    s.ViewOffset.x = 0;
    s.ViewOffset.y = 0;
    s.ViewZoom.exponent = 0;
    s.ViewZoom.shiftX = 0.0;
    s.ViewZoom.shiftY = 0.0;
    s.FollowMode = CMD_FOLLOW_OFF;
    s.SnapshotValid = 0;
}

void SettingsTest::SetUp() {
    RestoreDefaultSettings();
}

// SetUp does not touch the particle list, so freeing it here is what leaves it empty for the next
// test.
void SettingsTest::TearDown() {
    FreeParticleList();
    RestoreDefaultSettings();
}
