// The energy of a run at its frames: the closed form of a softened circular orbit, a small error
// along an eccentric orbit (where velocities taken at the particles' own times would be far off),
// a run's bits unchanged by measuring, and the throttle of the frame hook.
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "integrator/simulation_thread.h"
#include "model/simulation_settings.h"
#include "tests/integrator/integrator_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr double MASS = 1e6;

double worstRelativeError = 0.0;
bool everyErrorFinite = true;

// Measures every frame, unthrottled, and keeps the largest |E - E0| / |E0|.
void MeasureAndCompare() {
    MeasureRunEnergy();
    double error =
        std::fabs((RunEnergy.energy - RunEnergy.initialEnergy) / RunEnergy.initialEnergy);
    everyErrorFinite = everyErrorFinite && std::isfinite(error);
    worstRelativeError = std::max(worstRelativeError, error);
}

void RunMeasuringEveryFrame() {
    worstRelativeError = 0.0;
    everyErrorFinite = true;
    RunHooks.frameDone = MeasureAndCompare;
    RunIntegration();
}

using RunEnergyTest = IntegratorTest;

} // namespace

// Two equal masses 100 px apart, each on a circle about their centre: with softening e the pull
// m^2 d / (d^2 + e)^(3/2) is the centripetal m v^2 / (d / 2), so v^2 = m d^2 / (2 (d^2 + e)^(3/2))
// and E = m v^2 - m^2 / sqrt(d^2 + e). A softening of 100 square pixels changes the potential by
// half a percent, so a measurement that left it out would miss the closed form by far more than
// its bound.
TEST_F(RunEnergyTest, SoftenedCircularOrbitHasItsClosedFormEnergyAndKeepsIt) {
    const double d = 100.0;
    const double softening = 100.0;
    double r2 = d * d + softening;
    double speed = std::sqrt(MASS * d * d / (2.0 * std::pow(r2, 1.5)));
    double period = 2.0 * std::numbers::pi * (d / 2.0) / speed;
    SimulationSettings.SofteningTerm = softening;
    SimulationSettings.OutputInterval = period / 64.0;
    SimulationSettings.Duration = 2.0 * period;
    SimulationSettings.ParticleTarget = 2;
    PlaceParticle(-50, 0, 0.0, -speed, MASS);
    PlaceParticle(50, 0, 0.0, speed, MASS);
    RunMeasuringEveryFrame();

    double closedForm = MASS * speed * speed - MASS * MASS / std::sqrt(r2);
    EXPECT_NEAR(RunEnergy.initialEnergy, closedForm, 1e-12 * std::fabs(closedForm));
    EXPECT_EQ(RunEnergy.measurements, 129); // frames at 0 to 128 sixty-fourths of the period
    EXPECT_TRUE(everyErrorFinite);
    // Measured: 6e-6 at the default StepFactor over two orbits; the bound allows three times that.
    constexpr double CIRCULAR_BOUND = 2e-5;
    EXPECT_LT(worstRelativeError, CIRCULAR_BOUND);
    RecordProperty("energy_error", testing::PrintToString(worstRelativeError));
}

// Kepler's e = 0.5 orbit without softening: between their force times the particles' speeds
// change by tens of percent per orbit phase, so the frame's velocities must be predicted to the
// output time as the positions are.
TEST_F(RunEnergyTest, EccentricOrbitKeepsItsEnergyAtEveryFrame) {
    const double mu = 2.0 * MASS;
    const double axis = 100.0;
    const double eccentricity = 0.5;
    double period = 2.0 * std::numbers::pi * std::sqrt(axis * axis * axis / mu);
    SimulationSettings.SofteningTerm = 0.0;
    SimulationSettings.StepFactor = 0.001;
    SimulationSettings.OutputInterval = period / 100.0;
    SimulationSettings.Duration = 2.0 * period;
    SimulationSettings.ParticleTarget = 2;
    double pericentreSpeed = std::sqrt(mu * (1.0 + eccentricity) / (axis * (1.0 - eccentricity)));
    PlaceParticle(-25, 0, 0.0, -0.5 * pericentreSpeed, MASS);
    PlaceParticle(25, 0, 0.0, 0.5 * pericentreSpeed, MASS);
    RunMeasuringEveryFrame();

    EXPECT_TRUE(everyErrorFinite);
    // Measured: 9e-7 over two orbits; velocities taken at the particles' own times give 1.2e-2.
    constexpr double ECCENTRIC_BOUND = 2e-6;
    EXPECT_LT(worstRelativeError, ECCENTRIC_BOUND);
    RecordProperty("energy_error", testing::PrintToString(worstRelativeError));
}

TEST_F(RunEnergyTest, MeasuringEveryFrameLeavesTheRunsBitsAsTheyAre) {
    SimulationSettings.ParticleTarget = 20;
    SimulationSettings.Duration = 0.3;
    PlaceScatteredParticles(20);
    auto finalState = [] {
        std::vector<std::uint64_t> bits;
        for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
            for (int axis = 0; axis < 3; ++axis) {
                bits.push_back(Bits(SnapshotPosition(j, axis)));
            }
        }
        bits.push_back(Bits(IntegratorState.CurrentTime));
        bits.push_back(static_cast<std::uint64_t>(IntegratorState.CycleCount));
        return bits;
    };
    RunIntegration();
    std::vector<std::uint64_t> without = finalState();
    FreeDisplaySnapshot();
    RunMeasuringEveryFrame();
    EXPECT_EQ(finalState(), without);
    EXPECT_GT(RunEnergy.measurements, 300);
}

// The program's hook in a small run, well within its budget: the first frame and the last
// measured, none other within the interval; the frame's time at every frame.
TEST_F(RunEnergyTest, FrameHookMeasuresTheFirstAndLastFramesAndOtherwiseOncePerInterval) {
    SimulationSettings.ParticleTarget = 2;
    SimulationSettings.Duration = 0.5; // hundreds of frames in far less than the interval
    PlaceTwoParticlesAtRest();
    RunHooks.frameDone = MeasureRunEnergyAtFrame;
    RunIntegration();
    EXPECT_EQ(RunEnergy.measurements, 2); // the first frame and the last
    EXPECT_GT(RunEnergy.frames, 400);
    EXPECT_EQ(RunEnergy.frameTime, IntegratorState.OutputTime);
    EXPECT_EQ(RunEnergy.energyTime, IntegratorState.OutputTime);

    // Four frames 100 ms apart (an interval of 0 draws the frame at time 0 until StopFlag, which
    // the fifth sets): the first measured, then the fourth, 300 ms later.
    FreeDisplaySnapshot();
    SimulationSettings.OutputInterval = 0.0;
    static int slowFrames;
    slowFrames = 0;
    RunHooks.drawFrame = [] {
        if (++slowFrames == 5) {
            SimulationSettings.StopFlag = 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PredictFrame();
    };
    RunIntegration();
    EXPECT_EQ(RunEnergy.frames, 4);
    EXPECT_GE(RunEnergy.measurements, 2);
    EXPECT_LE(RunEnergy.measurements, 3);
}

// A run of one frame whose measurement would cost far more than a hundredth of the run (the force
// polynomials' pairs take several times a measurement's): the frame's time is published, and the
// measurement is given up before it passes the budget.
TEST_F(RunEnergyTest, FrameHookLeavesAFrameUnmeasuredThatWouldPassTheBudget) {
    SimulationSettings.ParticleTarget = 1500;
    SimulationSettings.Duration = -1.0; // the run ends after its first frame
    PlaceScatteredParticles(1500);
    RunHooks.frameDone = MeasureRunEnergyAtFrame;
    RunIntegration();
    EXPECT_EQ(RunEnergy.frames, 1);
    EXPECT_EQ(RunEnergy.measurements, 0);
}

namespace {

double initialMomentum = 0.0;
double worstMomentumError = 0.0;
int momentumFrames = 0;

// Measures every frame and keeps the first value and the largest |L - L0| / |L0|.
void MeasureAngularMomentum() {
    double momentum = FrameAngularMomentum();
    if (momentumFrames++ == 0) {
        initialMomentum = momentum;
    }
    double error = std::fabs((momentum - initialMomentum) / initialMomentum);
    worstMomentumError = std::isfinite(error) ? std::max(worstMomentumError, error) : INFINITY;
}

} // namespace

// Two equal masses 100 px apart about the origin at their centre, each with speed `v` across the
// line between them, unsoftened, over two periods of the circle; every frame measured.
void RunPairMeasuringAngularMomentum(double v, double stepFactor) {
    const double d = 100.0;
    double circularSpeed = std::sqrt(MASS / (2.0 * d));
    double period = 2.0 * std::numbers::pi * (d / 2.0) / circularSpeed;
    SimulationSettings.SofteningTerm = 0.0;
    SimulationSettings.StepFactor = stepFactor;
    SimulationSettings.OutputInterval = period / 64.0;
    SimulationSettings.Duration = 2.0 * period;
    SimulationSettings.ParticleTarget = 2;
    PlaceParticle(-50, 0, 0.0, -v, MASS);
    PlaceParticle(50, 0, 0.0, v, MASS);
    momentumFrames = 0;
    worstMomentumError = 0.0;
    RunHooks.frameDone = MeasureAngularMomentum;
    RunIntegration();
}

// L = m (x vy - y vx) summed is m 50 v twice; the circle keeps it.
TEST_F(RunEnergyTest, CircularOrbitHasItsKnownAngularMomentumAndKeepsIt) {
    double v = std::sqrt(MASS / 200.0);
    RunPairMeasuringAngularMomentum(v, SimulationSettings.StepFactor); // the default
    EXPECT_NEAR(initialMomentum, 100.0 * MASS * v, 1e-12 * 100.0 * MASS * v);
    EXPECT_EQ(momentumFrames, 129);
    // Measured: 3.2e-6 at the default StepFactor over two orbits (2.5e-3 with the velocities at
    // the particles' own times); the bound allows three times it.
    EXPECT_LT(worstMomentumError, 1e-5);
    RecordProperty("angular_momentum_error", testing::PrintToString(worstMomentumError));
}

// An ellipse with its apocentre at the start, where the speeds change most between the
// particles' force times: the frame's velocities must be predicted to the output time.
TEST_F(RunEnergyTest, EccentricOrbitKeepsItsAngularMomentumAtEveryFrame) {
    double v = 0.6 * std::sqrt(MASS / 200.0);
    RunPairMeasuringAngularMomentum(v, 0.001);
    EXPECT_NEAR(initialMomentum, 100.0 * MASS * v, 1e-12 * 100.0 * MASS * v);
    // Measured: 1.7e-6; the velocities at the particles' own times give 2.6e-4.
    EXPECT_LT(worstMomentumError, 1e-5);
    RecordProperty("angular_momentum_error", testing::PrintToString(worstMomentumError));
}
