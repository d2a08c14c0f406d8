// Physics: a bound two-body orbit of eccentricity 0.5 against Kepler's solution, and the energy
// error, over several orbits.
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/simulation_thread.h"
#include "model/simulation_settings.h"
#include "tests/integrator/integrator_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Two equal masses of 1e6 with a relative orbit of semi-major axis 100 px, started at the
// pericentre (50 px apart) on the x axis, the centre of mass at rest at the origin.
constexpr double MASS = 1e6;
constexpr double MU = 2.0 * MASS;
constexpr double AXIS = 100.0;
constexpr double ECCENTRICITY = 0.5;
const double PERIOD = 2.0 * std::numbers::pi * std::sqrt(AXIS * AXIS * AXIS / MU);

// Relative position (particle 0 minus particle 1) at time t from Kepler's equation.
void KeplerPosition(double t, double& x, double& y) {
    double meanAnomaly = 2.0 * std::numbers::pi * t / PERIOD;
    double e = meanAnomaly;
    for (int k = 0; k < 50; ++k) {
        e = e - (e - ECCENTRICITY * std::sin(e) - meanAnomaly) / (1.0 - ECCENTRICITY * std::cos(e));
    }
    x = AXIS * (std::cos(e) - ECCENTRICITY);
    y = AXIS * std::sqrt(1.0 - ECCENTRICITY * ECCENTRICITY) * std::sin(e);
}

double worstPositionError = 0.0;

void CompareFrameWithKepler() {
    PredictFrame();
    double kx, ky;
    KeplerPosition(IntegratorState.OutputTime, kx, ky);
    double rx = SnapshotPosition(0, 0) - SnapshotPosition(1, 0);
    double ry = SnapshotPosition(0, 1) - SnapshotPosition(1, 1);
    worstPositionError = std::max(worstPositionError, std::hypot(rx - kx, ry - ky));
}

// Energy of the pair at CurrentTime, each particle taken along its own polynomial from its own
// time to CurrentTime (position to fifth, velocity to fourth order, as the cycle predicts).
double Energy() {
    const IntegratorStateRecord& s = IntegratorState;
    double pos[2][2];
    double vel[2][2];
    for (int j = 0; j < 2; ++j) {
        double t = IntegratorState.CurrentTime - s.Time0[j];
        double span = (s.Time0[j] - s.Time1[j]) + (s.Time0[j] - s.Time2[j]);
        const double* x[2] = {s.PosX, s.PosY};
        const double* v[2] = {s.VelX, s.VelY};
        const double* h[2] = {s.HalfForceX, s.HalfForceY};
        const double* sd[2] = {s.SixthForceDotX, s.SixthForceDotY};
        const double* d2[2] = {s.Diff2X, s.Diff2Y};
        const double* d3[2] = {s.Diff3X, s.Diff3Y};
        for (int k = 0; k < 2; ++k) {
            double a = span * d3[k][j] + d2[k][j];
            pos[j][k] =
                ((((d3[k][j] * t * 0.05 + a / 12) * t + sd[k][j]) * t + h[k][j]) * t + v[k][j]) *
                    t +
                x[k][j];
            vel[j][k] = (((d3[k][j] * t * 0.25 + a / 3) * t + 3 * sd[k][j]) * t + 2 * h[k][j]) * t +
                        v[k][j];
        }
    }
    double kinetic = 0.0;
    for (int j = 0; j < 2; ++j) {
        kinetic += 0.5 * s.Mass[j] * (vel[j][0] * vel[j][0] + vel[j][1] * vel[j][1]);
    }
    double distance = std::hypot(pos[0][0] - pos[1][0], pos[0][1] - pos[1][1]);
    return kinetic - s.Mass[0] * s.Mass[1] / distance;
}

struct OrbitResult {
    double positionError;
    double energyError;
};

// Runs `orbits` periods with the given step factor and no softening (the analytic law), on the
// working arrays that the test keeps until its end.
OrbitResult RunOrbit(double stepFactor, int orbits) {
    SimulationSettings.SofteningTerm = 0.0;
    SimulationSettings.StepFactor = stepFactor;
    SimulationSettings.OutputInterval = PERIOD / 64.0;
    SimulationSettings.Duration = orbits * PERIOD;
    SimulationSettings.ParticleTarget = 2;
    double pericentreSpeed = std::sqrt(MU * (1.0 + ECCENTRICITY) / (AXIS * (1.0 - ECCENTRICITY)));
    PlaceParticle(-25, 0, 0.0, -0.5 * pericentreSpeed, MASS);
    PlaceParticle(25, 0, 0.0, 0.5 * pericentreSpeed, MASS); // index 0
    worstPositionError = 0.0;
    RunHooks.drawFrame = CompareFrameWithKepler;
    PrepareRun();
    double initialEnergy = Energy();
    RunOutputSchedule();
    double energyError = std::fabs((Energy() - initialEnergy) / initialEnergy);
    return {worstPositionError, energyError};
}

using KeplerOrbit = IntegratorTest;

} // namespace

// A fourth-order scheme: the energy error scales with the fourth power of the step, that is with
// StepFactor squared (the step goes with its square root). Measured over ten orbits: 4e-6 at
// StepFactor 0.001 and 1.5e-3 at 0.01. The bounds allow twice that, so that a change of the
// summation order passes while a lost order of accuracy (an error ten times larger) fails.
TEST_F(KeplerOrbit, TenOrbitsAtStepFactorOneThousandth) {
    OrbitResult r = RunOrbit(0.001, 10);
    constexpr double ENERGY_BOUND = 8e-6;
    // Position error: a phase drift that grows with the orbits; measured 0.04 px on an orbit of
    // 100 px. One pixel is what a user would see.
    constexpr double POSITION_BOUND = 1.0;
    EXPECT_LT(r.energyError, ENERGY_BOUND);
    EXPECT_LT(r.positionError, POSITION_BOUND);
    RecordProperty("energy_error", std::to_string(r.energyError));
    RecordProperty("position_error", std::to_string(r.positionError));
}

TEST_F(KeplerOrbit, TenOrbitsAtTheDefaultStepFactor) {
    OrbitResult r = RunOrbit(0.01, 10);
    constexpr double ENERGY_BOUND = 3e-3;
    EXPECT_LT(r.energyError, ENERGY_BOUND);
    RecordProperty("energy_error", std::to_string(r.energyError));
    RecordProperty("position_error", std::to_string(r.positionError));
}
