#include "tests/integrator/integrator_fixture.h"

#include "integrator/display_snapshot.h"
#include "integrator/force_polynomials.h"
#include "integrator/integrator_state.h"
#include "integrator/run_hooks.h"
#include "integrator/simulation_thread.h"
#include "model/memory_blocks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"

#include <cstring>

void PlaceParticle(std::int16_t x, std::int16_t y, double vx, double vy, double mass) {
    SpriteEntry sprite{};
    ParticleRecord* record = CreateParticleRecord(x, y, sprite);
    record->vx = vx;
    record->vy = vy;
    record->mass = mass;
}

void PrepareRun() {
    CurrentTime = 0.0;
    OutputTime = 0.0;
    CurrentParticle = -1;
    CycleCount = 0;
    int n = SimulationSettings.PlacedCount.Acquire();
    ParticleCount = n;
    AllocDisplaySnapshot(n, nullptr);
    AllocWorkingArrays(n);
    LoadParticles();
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
    FreeWorkingArrays();
    FreeDisplaySnapshot();
    RunHooks = {};
    SettingsTest::TearDown();
}
