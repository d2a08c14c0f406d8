// Shared set-up of the integrator tests: placed particles, a run prepared up to its first frame,
// hooks that record frames, and a clean slate after each test.
#pragma once

#include "tests/support/settings_fixture.h"

#include <cstdint>
#include <vector>

// Places a particle as the view would, then sets its velocity and mass directly.
void PlaceParticle(std::int16_t x, std::int16_t y, double vx, double vy, double mass);

// Scattered planar particles with velocities and unequal masses; index 0 is the last placed.
void PlaceScatteredParticles(int count);

// Two particles of mass 1e6 at rest, 100 px apart along x: placed at (100, 100), then at
// (200, 100), so that index 0 is the right-hand one.
void PlaceTwoParticlesAtRest();

// What the force polynomials of that pair must hold for index 0 along x, in closed form with the
// settings' SofteningTerm and StepFactor: the pull F, its second time derivative F'' and the
// first step.
struct TwoParticleStart {
    double force;
    double second;
    double step;
};
TwoParticleStart TwoParticleStartInClosedForm();

// What RunIntegration does before its first frame: the run's start (snapshot, working arrays,
// loading), then the force polynomials.
void PrepareRun();

// The snapshot position of particle j, axis 0 to 2.
double SnapshotPosition(int j, int axis);

// Bits of a double, for comparisons that must hold to the last bit (and tell -0 from 0).
std::uint64_t Bits(double value);

// Every test starts with default settings and unwired hooks, and ends with everything given back.
class IntegratorTest : public SettingsTest {
  protected:
    void SetUp() override;
    void TearDown() override;
};
