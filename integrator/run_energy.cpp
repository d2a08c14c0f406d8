// The energy of a run at its frames, and the throttle that keeps its cost small.
#include "integrator/run_energy.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/simulation_settings.h"

#include <chrono>
#include <cmath>

RunEnergyRecord RunEnergy;

namespace {

using Clock = std::chrono::steady_clock;

// Simulation thread only.
Clock::time_point lastMeasured;

// Particle j's velocity at OutputTime: the derivative of the frame's fifth-order position.
void PredictedVelocity(int j, double v[3]) {
    const IntegratorStateRecord& st = IntegratorState;
    double s = OutputTime - st.Time0[j];
    double span = (st.Time0[j] - st.Time1[j]) + (st.Time0[j] - st.Time2[j]);
    auto [pos, vel, half, sixth, d1, d2, d3] = ArraysByAxis();
    for (int k = 0; k < 3; ++k) {
        double a = span * d3[k][j] + d2[k][j];
        v[k] =
            (((d3[k][j] * s * 0.25 + a / 3.0) * s + 3.0 * sixth[k][j]) * s + 2.0 * half[k][j]) * s +
            vel[k][j];
    }
}

// Half m v^2 of particle j, with its velocity at OutputTime.
double KineticEnergyOf(int j) {
    double v[3];
    PredictedVelocity(j, v);
    double squared = 0.0;
    for (int k = 0; k < 3; ++k) {
        squared += v[k] * v[k];
    }
    return 0.5 * IntegratorState.Mass[j] * squared;
}

// -m_i m_j / sqrt(r^2 + softening) over the pairs i < j, at the snapshot positions. Only the
// simulation thread writes them, so its own plain reads race with nothing.
double PotentialEnergy(double softening) {
    const double* px = DisplaySnapshot.x;
    const double* py = DisplaySnapshot.y;
    const double* pz = DisplaySnapshot.z;
    const double* mass = IntegratorState.Mass;
    double potential = 0.0;
    for (int i = 0; i < ParticleCount; ++i) {
        for (int j = i + 1; j < ParticleCount; ++j) {
            double dx = px[j] - px[i];
            double dy = py[j] - py[i];
            double dz = pz[j] - pz[i];
            double q = 1.0 / (((dx * dx + dy * dy) + dz * dz) + softening);
            double w = (mass[i] * mass[j]) * std::sqrt(q);
            if (PairCounts(q, w)) {
                potential -= w;
            }
        }
    }
    return potential;
}

} // namespace

double FrameEnergy(double softening) {
    double kinetic = 0.0;
    for (int j = 0; j < ParticleCount; ++j) {
        kinetic += KineticEnergyOf(j);
    }
    return kinetic + PotentialEnergy(softening);
}

double FrameAngularMomentum() {
    double momentum = 0.0;
    for (int j = 0; j < ParticleCount; ++j) {
        double v[3];
        PredictedVelocity(j, v);
        double x = DisplaySnapshot.x[j];
        double y = DisplaySnapshot.y[j];
        momentum += IntegratorState.Mass[j] * (x * v[1] - y * v[0]);
    }
    return momentum;
}

void ResetRunEnergy() {
    RunEnergy.frameTime = 0.0;
    RunEnergy.initialEnergy = 0.0;
    RunEnergy.energy = 0.0;
    RunEnergy.energyTime = 0.0;
    RunEnergy.measurements.Publish(0);
    RunEnergy.frames.Publish(0);
}

void MeasureRunEnergy() {
    double energy = FrameEnergy(SimulationSettings.SofteningTerm);
    int measured = RunEnergy.measurements;
    if (measured == 0) {
        RunEnergy.initialEnergy = energy;
    }
    RunEnergy.energy = energy;
    RunEnergy.energyTime = OutputTime;
    RunEnergy.measurements.Publish(measured + 1);
}

void MeasureRunEnergyAtFrame() {
    if (SimulationSettings.StopFlag != 0) {
        return;
    }
    RunEnergy.frameTime = OutputTime;
    RunEnergy.frames.Publish(RunEnergy.frames + 1);
    // The end test that follows this frame, made here too: a run's last frame is always measured.
    bool last = SimulationSettings.Duration < CurrentTime;
    Clock::time_point now = Clock::now();
    if (RunEnergy.measurements == 0 || last ||
        now - lastMeasured >= std::chrono::milliseconds(RUN_ENERGY_INTERVAL_MS)) {
        lastMeasured = now;
        MeasureRunEnergy();
    }
}
