// Merge on Contact: a pair that falls together from rest becomes one body at rest at its centre of
// mass with the heavier one's picture, and the ten-particle collapse that loses its energy without
// merging keeps it with merging, once the merges' own change is left out.
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "integrator/run_progress.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tests/integrator/integrator_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ContactMergeTest = IntegratorTest;

// A particle at rest with a square picture of `side` pixels, told apart by its image handle.
void PlaceWithPicture(std::int16_t x, std::int16_t y, double mass, int side, HDC image) {
    SpriteEntry sprite{};
    sprite.image = image;
    sprite.bitmapInfo.bmWidth = side;
    sprite.bitmapInfo.bmHeight = side;
    ParticleRecord* record = CreateParticleRecord(x, y, sprite);
    record->mass = mass;
}

// What the run's last frame left: the one body's velocity and mass, and the particle count.
double lastVelocity[2] = {NAN, NAN};
double lastMass = NAN;
int lastCount = -1;
void KeepLastFrame() {
    lastVelocity[0] = IntegratorState.VelX[0];
    lastVelocity[1] = IntegratorState.VelY[0];
    lastMass = IntegratorState.Mass[0];
    lastCount = IntegratorState.ParticleCount;
}

HDC Handle(int k) {
    return reinterpret_cast<HDC>(static_cast<std::intptr_t>(0x1000 + k));
}

} // namespace

// Two bodies 100 px apart at rest fall together in about 0.8 time units; the first frame at which
// their 8 px pictures touch (centres 8 px apart) makes them one, when they meet at over 300 px per
// time unit each. What is left is at rest at the pair's centre of mass, to what the individual
// steps kept of the pair's zero momentum (a millionth of that speed); a body three times heavier
// keeps its picture. Index 0 is the one placed last, the right-hand one.
TEST_F(ContactMergeTest, PairAtRestBecomesOneBodyAtRestAtItsCentreOfMass) {
    struct Case {
        double leftMass, rightMass;
        double centre; // the pair's centre of mass along x
        HDC picture;   // the heavier one's (the left's when equal)
    };
    const Case cases[] = {
        {1e6, 1e6, 150.0, Handle(2)}, {3e6, 1e6, 125.0, Handle(1)}, {1e6, 3e6, 175.0, Handle(2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightMass);
        SetUp();
        SimulationSettings.MergeOnContact = 1;
        SimulationSettings.Duration = 2.0;
        PlaceWithPicture(100, 100, c.leftMass, 8, Handle(1));
        PlaceWithPicture(200, 100, c.rightMass, 8, Handle(2));
        SimulationSettings.ParticleTarget = 2;
        RunHooks.frameDone = KeepLastFrame;
        RunIntegration();
        EXPECT_EQ(RunEnergy.merges, 1);
        EXPECT_EQ(lastCount, 1);
        EXPECT_EQ(DisplaySnapshot.count, 1);
        EXPECT_EQ(lastMass, c.leftMass + c.rightMass);
        EXPECT_NEAR(SnapshotPosition(0, 0), c.centre, 1e-3);
        EXPECT_EQ(SnapshotPosition(0, 1), 100.0);
        EXPECT_EQ(DisplaySnapshot.image[0], c.picture);
        EXPECT_NEAR(lastVelocity[0], 0.0, 3e-4);
        EXPECT_EQ(lastVelocity[1], 0.0);
        TearDown();
    }
}

namespace {

// What the run's end tells of each of its three records: the particle it became, or -1.
int particleOfRecordAtEnd[3] = {-2, -2, -2};
void KeepRecordsAtEnd() {
    for (int k = 0; k < 3; ++k) {
        int particle = -1;
        particleOfRecordAtEnd[k] = RunParticleOfRecord(k, particle) ? particle : -1;
    }
}

} // namespace

// The run's end writes each record back from the particle it became: the pair's right-hand one
// (index 0) is the merged body, the left-hand one has none any more, and the far one placed
// first moves down to index 1. Before any merge each record is its own particle.
TEST_F(ContactMergeTest, EachRecordKnowsTheParticleItBecame) {
    SimulationSettings.MergeOnContact = 1;
    SimulationSettings.Duration = 2.0;
    PlaceWithPicture(2000, 2000, 1.0, 8, Handle(3));
    PlaceWithPicture(100, 100, 1e6, 8, Handle(1));
    PlaceWithPicture(200, 100, 1e6, 8, Handle(2));
    SimulationSettings.ParticleTarget = 3;
    RunHooks.writeBackPositions = KeepRecordsAtEnd;
    RunIntegration();
    ASSERT_EQ(RunEnergy.merges, 1);
    EXPECT_EQ(particleOfRecordAtEnd[0], 0);
    EXPECT_EQ(particleOfRecordAtEnd[1], -1);
    EXPECT_EQ(particleOfRecordAtEnd[2], 1);

    SimulationSettings.MergeOnContact = 0;
    TearDown();
    SetUp();
    PlaceWithPicture(2000, 2000, 1.0, 8, Handle(3));
    PlaceWithPicture(100, 100, 1e6, 8, Handle(1));
    PlaceWithPicture(200, 100, 1e6, 8, Handle(2));
    SimulationSettings.ParticleTarget = 3;
    SimulationSettings.Duration = 2.0;
    RunHooks.writeBackPositions = KeepRecordsAtEnd;
    RunIntegration();
    EXPECT_EQ(particleOfRecordAtEnd[0], 0);
    EXPECT_EQ(particleOfRecordAtEnd[1], 1);
    EXPECT_EQ(particleOfRecordAtEnd[2], 2);
}

namespace {

double worstIntegrationError = 0.0;

// Measures every frame and keeps the largest |E - merges' change - E0| / |E0|.
void MeasureIntegrationError() {
    MeasureRunEnergy();
    double error = std::fabs((RunEnergy.energy - RunEnergy.mergeChange - RunEnergy.initialEnergy) /
                             RunEnergy.initialEnergy);
    worstIntegrationError = std::fmax(worstIntegrationError, error);
}

// Ten Light particles at rest clicked near the centre, with the Red ball's 8 x 8 picture, run for
// ten time units at the Setup defaults; the largest integration energy error over its frames.
double TenClickCollapseError(bool merge) {
    SimulationSettings.MergeOnContact = merge ? 1 : 0;
    SimulationSettings.Duration = 10.0;
    for (int k = 0; k < 10; ++k) {
        PlaceWithPicture(static_cast<std::int16_t>(200 + 37 * k),
                         static_cast<std::int16_t>(300 + 41 * (k % 3)),
                         SimulationSettings.MassScale, 8, Handle(k));
    }
    worstIntegrationError = 0.0;
    RunHooks.frameDone = MeasureIntegrationError;
    RunIntegration();
    return worstIntegrationError;
}

} // namespace

TEST_F(ContactMergeTest, TenClickCollapseKeepsItsEnergyOnlyWithMerging) {
    double without = TenClickCollapseError(false);
    EXPECT_EQ(RunEnergy.merges, 0);
    TearDown();
    SetUp();
    double with = TenClickCollapseError(true);
    EXPECT_GT(RunEnergy.merges, 0);
    std::printf("ten-click collapse, largest energy error: %.3g without merging, %.3g with\n",
                without, with);
    EXPECT_GT(without, 1.0);
    EXPECT_LE(with, 0.01);
}
