// The energy of a run at its frames, and the budget that keeps its cost small.
#include "integrator/run_energy.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

#include <chrono>
#include <cmath>
#include <ctime>

RunEnergyRecord RunEnergy;

namespace {

using Clock = std::chrono::steady_clock;

// The merges' energy changes: all of this run's, and those since E0 (simulation thread only).
double mergeChangeTotal = 0.0;
double mergeChangeSinceE0 = 0.0;

// Particle j's velocity at OutputTime: the derivative of the frame's fifth-order position.
void PredictedVelocity(int j, double v[3]) {
    const IntegratorStateRecord& st = IntegratorState;
    double s = IntegratorState.OutputTime - st.Time0[j];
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

// Processor time of the calling thread, seconds.
double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// A measurement with a deadline looks at the processor clock after this many terms (a few tens
// of microseconds of work): one that runs out of time stops soon after, and the clock is read
// seldom.
constexpr long long TERMS_BETWEEN_LOOKS = 16384;

// Kinetic plus potential energy, with -m_i m_j / sqrt(r^2 + softening) over the pairs i < j at
// the snapshot positions (only the simulation thread writes them, so its own plain reads race
// with nothing). Row by row in one running sum, so the terms come in the order of the whole
// double loop; a safe point before every row. Gives up, returning false, once the thread's
// processor clock has passed `deadline` (an infinite one is never looked at). `terms` counts the
// terms summed.
bool SumFrameEnergy(double softening, double deadline, double* energy, long long* terms) {
    double kinetic = 0.0;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        kinetic += KineticEnergyOf(j);
    }
    const double* px = DisplaySnapshot.x;
    const double* py = DisplaySnapshot.y;
    const double* pz = DisplaySnapshot.z;
    const double* mass = IntegratorState.Mass;
    bool looks = std::isfinite(deadline);
    long long done = IntegratorState.ParticleCount;
    long long sinceLook = done;
    double potential = 0.0;
    for (int i = 0; i < IntegratorState.ParticleCount; ++i) {
        ThreadCheckpoint();
        if (looks && sinceLook >= TERMS_BETWEEN_LOOKS) {
            sinceLook = 0;
            if (ThreadProcessorSeconds() > deadline) {
                *terms = done;
                return false;
            }
        }
        for (int j = i + 1; j < IntegratorState.ParticleCount; ++j) {
            double dx = px[j] - px[i];
            double dy = py[j] - py[i];
            double dz = pz[j] - pz[i];
            double q = 1.0 / (((dx * dx + dy * dy) + dz * dz) + softening);
            double w = (mass[i] * mass[j]) * std::sqrt(q);
            if (PairCounts(q, w)) {
                potential -= w;
            }
        }
        done += IntegratorState.ParticleCount - 1 - i;
        sinceLook += IntegratorState.ParticleCount - 1 - i;
    }
    *terms = done;
    *energy = kinetic + potential;
    return true;
}

// The energy of the frame just predicted becomes the last measurement; the run's first is E0.
void PublishMeasurement(double energy) {
    int measured = RunEnergy.measurements;
    if (measured == 0) {
        RunEnergy.initialEnergy = energy;
    }
    RunEnergy.energy = energy;
    RunEnergy.energyTime = IntegratorState.OutputTime;
    RunEnergy.mergeChange = mergeChangeSinceE0;
    RunEnergy.measurements.Publish(measured + 1);
}

// The frame hook's account of one run. Simulation thread only.
struct MeasuringBudget {
    double runStart = 0.0;       // the thread's processor clock at the run's start
    double spent = 0.0;          // processor time of the run's measurements, given-up ones too
    double secondsPerTerm = 0.0; // a term's cost in the run's last attempt; 0 before the first
    long long framesToLook = 0;  // frames left until the hook looks at the clocks again
    long long lookStride = 1;    // frames from one look to the next
    int framesAtLook = 0;        // the run's frame count at the last look
    Clock::time_point lastLook{};
    Clock::time_point lastMeasured{};
};
MeasuringBudget budget;

// The hook looks at the wall clock about once a millisecond, at every frame when frames are
// slower, so that a run of a million frames a second does not read it at each; at most every 64th
// frame, so that a run whose frames turn slow (a lower playback speed) is looked at again soon.
constexpr double SECONDS_BETWEEN_LOOKS = 1e-3;
constexpr double MOST_FRAMES_BETWEEN_LOOKS = 64;

void PlanNextLook(Clock::time_point now, int frames) {
    double seconds = std::chrono::duration<double>(now - budget.lastLook).count();
    int elapsedFrames = frames - budget.framesAtLook;
    if (elapsedFrames > 0 && seconds > 0.0) {
        double stride = SECONDS_BETWEEN_LOOKS * elapsedFrames / seconds;
        stride = std::fmin(std::fmax(stride, 1.0), MOST_FRAMES_BETWEEN_LOOKS);
        budget.lookStride = static_cast<long long>(stride);
    }
    budget.lastLook = now;
    budget.framesAtLook = frames;
    budget.framesToLook = budget.lookStride;
}

// Every run's budget starts with this much, so that the first and the last frame of a small run
// are measured even when the whole run takes less than a millisecond of processor time; a run of
// a second passes its share by 0.005 % at most.
constexpr double STARTING_CREDIT_SECONDS = 50e-6;

// Measures the frame if the cost fits the run's budget: a measurement may take the time d that
// keeps spent + d <= credit + share * (run + d), the run's processor time counting d. The cost
// expected from the run's last attempt must fit with a quarter to spare; the run's first attempt,
// whose cost is not known yet, starts with any budget left and looks at the clock as it goes. An
// attempt that runs out of budget is given up and publishes nothing.
void MeasureWithinBudget() {
    double now = ThreadProcessorSeconds();
    double run = now - budget.runStart;
    double allowed = (STARTING_CREDIT_SECONDS + RUN_ENERGY_SHARE * run - budget.spent) /
                     (1.0 - RUN_ENERGY_SHARE);
    double terms = 0.5 * static_cast<double>(IntegratorState.ParticleCount) *
                   (IntegratorState.ParticleCount + 1.0);
    if (allowed <= 0.0 || 1.25 * budget.secondsPerTerm * terms > allowed) {
        return;
    }
    double energy = 0.0;
    long long summed = 0;
    bool complete =
        SumFrameEnergy(SimulationSettings.SofteningTerm, now + allowed, &energy, &summed);
    double took = ThreadProcessorSeconds() - now;
    budget.spent += took;
    budget.secondsPerTerm = took / static_cast<double>(summed > 0 ? summed : 1);
    if (complete) {
        budget.lastMeasured = Clock::now();
        PublishMeasurement(energy);
    }
}

} // namespace

double FrameEnergy(double softening) {
    double energy = 0.0;
    long long terms = 0;
    SumFrameEnergy(softening, INFINITY, &energy, &terms);
    return energy;
}

double FrameAngularMomentum() {
    double momentum = 0.0;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        double v[3];
        PredictedVelocity(j, v);
        double x = DisplaySnapshot.x[j];
        double y = DisplaySnapshot.y[j];
        momentum += IntegratorState.Mass[j] * (x * v[1] - y * v[0]);
    }
    return momentum;
}

void FramePredictedVelocity(int j, double v[3]) {
    PredictedVelocity(j, v);
}

void AccountForMerges(int merges, double change) {
    mergeChangeTotal += change;
    if (RunEnergy.measurements > 0) {
        mergeChangeSinceE0 += change;
    }
    RunEnergy.merges.Publish(RunEnergy.merges + merges);
}

double RunMergeEnergyChange() {
    return mergeChangeTotal;
}

void ResetRunEnergy() {
    mergeChangeTotal = 0.0;
    mergeChangeSinceE0 = 0.0;
    RunEnergy.mergeChange = 0.0;
    RunEnergy.merges.Publish(0);
    RunEnergy.frameTime = 0.0;
    RunEnergy.initialEnergy = 0.0;
    RunEnergy.energy = 0.0;
    RunEnergy.energyTime = 0.0;
    RunEnergy.measurements.Publish(0);
    RunEnergy.frames.Publish(0);
    budget = MeasuringBudget{};
    budget.runStart = ThreadProcessorSeconds();
    budget.lastLook = Clock::now();
}

void MeasureRunEnergy() {
    PublishMeasurement(FrameEnergy(SimulationSettings.SofteningTerm));
}

double RunEnergyMeasuringSeconds() {
    return budget.spent;
}

void MeasureRunEnergyAtFrame() {
    if (SimulationSettings.StopFlag != 0) {
        return;
    }
    RunEnergy.frameTime = IntegratorState.OutputTime;
    int frames = RunEnergy.frames + 1;
    RunEnergy.frames.Publish(frames);
    // The end test that follows this frame, made here too: the run's last frame is measured
    // whenever the budget allows.
    bool last = SimulationSettings.Duration < IntegratorState.CurrentTime;
    if (--budget.framesToLook > 0 && !last) {
        return;
    }
    Clock::time_point now = Clock::now();
    PlanNextLook(now, frames);
    if (RunEnergy.measurements == 0 || last ||
        now - budget.lastMeasured >= std::chrono::milliseconds(RUN_ENERGY_INTERVAL_MS)) {
        MeasureWithinBudget();
    }
}
