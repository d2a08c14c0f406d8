#include "tests/integrator/integrator_fixture.h"

#include "integrator/display_snapshot.h"
#include "integrator/force_polynomials.h"
#include "integrator/integrator_state.h"
#include "integrator/run_hooks.h"
#include "integrator/run_start.h"
#include "model/memory_blocks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"

#include <cmath>
#include <cstring>

void PlaceParticle(std::int16_t x, std::int16_t y, double vx, double vy, double mass) {
    SpriteEntry sprite{};
    ParticleRecord* record = CreateParticleRecord(x, y, sprite);
    record->vx = vx;
    record->vy = vy;
    record->mass = mass;
}

void PlaceScatteredParticles(int count) {
    for (int k = 0; k < count; ++k) {
        PlaceParticle(static_cast<std::int16_t>(100 + (k * 37) % 211),
                      static_cast<std::int16_t>(80 + (k * 53) % 173), 3.0 * (k % 5) - 6.0,
                      2.5 * (k % 3) - 2.0, 1e6 * (1 + k % 4));
    }
}

void PlaceTwoParticlesAtRest() {
    PlaceParticle(100, 100, 0, 0, 1e6);
    PlaceParticle(200, 100, 0, 0, 1e6);
}

// With m = 1e6, separation d = 100 and r2 = d^2 + softening, index 0 (the larger x) is pulled
// towards the other in -x with |F| = m d / r2^(3/2). At rest F' = 0, and the separation starts to
// fall as d'' = -2 |F|, so F'' = -(d|F|/dd) d'' with d|F|/dd = m (softening - 2 d^2) / r2^(5/2):
// F'' = -2 m^2 d (2 d^2 - softening) / r2^4. The first step is sqrt(StepFactor |F| / |F''|).
// Without softening that is |F| = 100, |F''| = 400 and a step of sqrt(0.01 / 4) = 0.05; the
// softening of 0.05 makes them about 99.99925, 399.991 and 0.0500004.
TwoParticleStart TwoParticleStartInClosedForm() {
    const double m = 1e6;
    const double d = 100.0;
    double softening = SimulationSettings.SofteningTerm;
    double r2 = d * d + softening;
    TwoParticleStart start;
    start.force = -m * d / std::pow(r2, 1.5);
    start.second = -2.0 * m * m * d * (2.0 * d * d - softening) / std::pow(r2, 4.0);
    start.step = std::sqrt(SimulationSettings.StepFactor * (start.force / start.second));
    return start;
}

void PrepareRun() {
    BeginRun();
    InitialiseForcePolynomials();
}

double SnapshotPosition(int j, int axis) {
    const double* arrays[3] = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};
    return ReadSnapshotValue(arrays[axis], j);
}

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void IntegratorTest::SetUp() {
    SettingsTest::SetUp();
    RunHooks = {};
}

void IntegratorTest::TearDown() {
    EndRun();
    FreeDisplaySnapshot();
    RunHooks = {};
    SettingsTest::TearDown();
}
