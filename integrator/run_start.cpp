// The start and end of a run, and the loading of the particle list.
#include "integrator/run_start.h"

#include "integrator/contact_merge.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"

// Leftover arrays are freed before the record that holds them is reset. The hook comes last
// because SetStartPosition overwrites positions that LoadParticles has just written.
void BeginRun() {
    FreeWorkingArrays();
    IntegratorState = IntegratorStateRecord{};
    ResetRunEnergy();
    int n = SimulationSettings.PlacedCount.Acquire();
    // A negative count becomes 0, so allocation and loading see an empty run.
    IntegratorState.ParticleCount = n > 0 ? n : 0;
    StartRecordsOfRun();
    AllocDisplaySnapshot(IntegratorState.ParticleCount, RunHooks.focusMainWindow);
    AllocWorkingArrays(IntegratorState.ParticleCount);
    LoadParticles();
    CallRunHook(RunHooks.particlesLoaded);
}

// BeginRun frees again at the next start, so FreeWorkingArrays has to accept arrays that are
// already gone.
void EndRun() {
    FreeWorkingArrays();
}

void LoadParticles() {
    IntegratorStateRecord& st = IntegratorState;
    // With three particles placed, the last one gets index 0 and the first one index 2.
    ForEachPlacedRecord(st.ParticleCount, [&](int k, const ParticleRecord* record) {
        DisplaySnapshot.image[k] = record->image;
        DisplaySnapshot.mask[k] = record->mask;
        DisplaySnapshot.bitmapInfo[k] = record->bitmapInfo;
        st.PosX[k] = static_cast<double>(record->x);
        st.PosY[k] = static_cast<double>(record->y);
        st.PosZ[k] = 0.0;
        st.Mass[k] = record->mass;
        st.VelX[k] = record->vx;
        st.VelY[k] = record->vy;
        st.VelZ[k] = 0.0;
    });
    // The view may paint from the pictures from now on.
    DisplaySnapshot.picturesLoaded.Publish(1);
}
