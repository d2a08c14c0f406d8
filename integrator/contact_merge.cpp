// Merge on Contact at frames.
#include "integrator/contact_merge.h"

#include "integrator/display_snapshot.h"
#include "integrator/force_polynomials.h"
#include "integrator/integrator_state.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "model/simulation_settings.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// For each record of the run, the particle it is now, or -1 once merged into another; empty
// while no merge has happened (each record its own index). Simulation thread only.
std::vector<int> particleOfRecord;

// Particle j is about to merge into another: its records have no particle of their own any more,
// and every later particle moves down by one. The first merge of a run starts the map.
void NoteMergeInRecords(int j) {
    if (particleOfRecord.empty()) {
        particleOfRecord.resize(static_cast<std::size_t>(IntegratorState.ParticleCount));
        for (std::size_t k = 0; k < particleOfRecord.size(); ++k) {
            particleOfRecord[k] = static_cast<int>(k);
        }
    }
    for (int& particle : particleOfRecord) {
        if (particle == j) {
            particle = -1;
        } else if (particle > j) {
            --particle;
        }
    }
}

bool Touch(int i, int j) {
    double dx = DisplaySnapshot.x[j] - DisplaySnapshot.x[i];
    double dy = DisplaySnapshot.y[j] - DisplaySnapshot.y[i];
    double dz = DisplaySnapshot.z[j] - DisplaySnapshot.z[i];
    double reach = ContactRadius(i) + ContactRadius(j);
    return (dx * dx + dy * dy) + dz * dz <= reach * reach;
}

bool AnyContact() {
    int n = IntegratorState.ParticleCount;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (Touch(i, j)) {
                return true;
            }
        }
    }
    return false;
}

// Every particle at its predicted position and velocity at OutputTime, as a run's start has them.
void PutParticlesAtFrame() {
    IntegratorStateRecord& st = IntegratorState;
    for (int k = 0; k < st.ParticleCount; ++k) {
        double v[3];
        FramePredictedVelocity(k, v);
        st.PosX[k] = DisplaySnapshot.x[k];
        st.PosY[k] = DisplaySnapshot.y[k];
        st.PosZ[k] = DisplaySnapshot.z[k];
        st.VelX[k] = v[0];
        st.VelY[k] = v[1];
        st.VelZ[k] = v[2];
    }
}

// The centre-of-mass value of one axis of the pair.
double Weighted(double mi, double a, double mj, double b, double mass) {
    return (mi * a + mj * b) / mass;
}

// j joins i. Only the simulation thread writes the snapshot; the paint reads its pictures and
// count under the snapshot's lock.
void Merge(int i, int j) {
    IntegratorStateRecord& st = IntegratorState;
    double mi = st.Mass[i];
    double mj = st.Mass[j];
    double mass = mi + mj;
    st.PosX[i] = Weighted(mi, st.PosX[i], mj, st.PosX[j], mass);
    st.PosY[i] = Weighted(mi, st.PosY[i], mj, st.PosY[j], mass);
    st.PosZ[i] = Weighted(mi, st.PosZ[i], mj, st.PosZ[j], mass);
    st.VelX[i] = Weighted(mi, st.VelX[i], mj, st.VelX[j], mass);
    st.VelY[i] = Weighted(mi, st.VelY[i], mj, st.VelY[j], mass);
    st.VelZ[i] = Weighted(mi, st.VelZ[i], mj, st.VelZ[j], mass);
    st.Mass[i] = mass;
    NoteMergeInRecords(j);
    int n = st.ParticleCount;
    {
        std::lock_guard<std::mutex> lock(SnapshotPicturesMutex);
        if (mj > mi) {
            DisplaySnapshot.image[i] = DisplaySnapshot.image[j];
            DisplaySnapshot.mask[i] = DisplaySnapshot.mask[j];
            DisplaySnapshot.bitmapInfo[i] = DisplaySnapshot.bitmapInfo[j];
        }
        for (int k = j; k < n - 1; ++k) {
            DisplaySnapshot.image[k] = DisplaySnapshot.image[k + 1];
            DisplaySnapshot.mask[k] = DisplaySnapshot.mask[k + 1];
            DisplaySnapshot.bitmapInfo[k] = DisplaySnapshot.bitmapInfo[k + 1];
        }
        DisplaySnapshot.count = n - 1;
    }
    StoreSnapshotValue(DisplaySnapshot.x, i, st.PosX[i]);
    StoreSnapshotValue(DisplaySnapshot.y, i, st.PosY[i]);
    StoreSnapshotValue(DisplaySnapshot.z, i, st.PosZ[i]);
    for (int k = j; k < n - 1; ++k) {
        StoreSnapshotValue(DisplaySnapshot.x, k, DisplaySnapshot.x[k + 1]);
        StoreSnapshotValue(DisplaySnapshot.y, k, DisplaySnapshot.y[k + 1]);
        StoreSnapshotValue(DisplaySnapshot.z, k, DisplaySnapshot.z[k + 1]);
    }
    RemoveFromWorkingArrays(j);
}

// The force polynomials' sums start from zero, as in freshly allocated arrays.
void ClearForcePolynomials() {
    auto [pos, vel, half, sixth, d1, d2, d3] = ArraysByAxis();
    int n = IntegratorState.ParticleCount;
    for (int k = 0; k < 3; ++k) {
        std::fill(half[k], half[k] + n, 0.0);
        std::fill(sixth[k], sixth[k] + n, 0.0);
        std::fill(d1[k], d1[k] + n, 0.0);
        std::fill(d2[k], d2[k] + n, 0.0);
        std::fill(d3[k], d3[k] + n, 0.0);
    }
}

} // namespace

void StartRecordsOfRun() {
    particleOfRecord.clear();
}

bool ParticleOfRecord(int k, int& particle) {
    particle = particleOfRecord.empty() ? k : particleOfRecord[static_cast<std::size_t>(k)];
    return particle >= 0;
}

int RecordsOfRun() {
    return particleOfRecord.empty() ? IntegratorState.ParticleCount
                                    : static_cast<int>(particleOfRecord.size());
}

double ContactRadius(int index) {
    const BITMAP& info = DisplaySnapshot.bitmapInfo[index];
    return 0.5 * static_cast<double>(std::max(info.bmWidth, info.bmHeight));
}

int MergeContactsAtFrame() {
    if (SimulationSettings.StopFlag != 0 || !AnyContact()) {
        return 0;
    }
    double softening = SimulationSettings.SofteningTerm;
    double before = FrameEnergy(softening);
    PutParticlesAtFrame();
    int merges = 0;
    for (int i = 0; i < IntegratorState.ParticleCount; ++i) {
        for (int j = i + 1; j < IntegratorState.ParticleCount;) {
            if (Touch(i, j)) {
                Merge(i, j);
                ++merges;
            } else {
                ++j;
            }
        }
    }
    IntegratorState.CurrentTime = IntegratorState.OutputTime;
    ClearForcePolynomials();
    InitialiseForcePolynomials();
    AccountForMerges(merges, FrameEnergy(softening) - before);
    CallRunHook(RunHooks.particlesMerged);
    return merges;
}
