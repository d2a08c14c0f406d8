// The simulation thread's entry routine and the run.
#include "integrator/simulation_thread.h"

#include "integrator/force_polynomials.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/run_start.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

namespace {

// The wait tests its conditions every millisecond while particles are being placed, so that a run
// starts within about a millisecond of the last placement, and every 20 ms before the first
// placement and once nothing has been placed for a second, so that a program left waiting keeps
// no processor busy. Both pauses are safe points, and both are far shorter than the 100 ms in
// which Terminate expects the thread to end by itself.
constexpr DWORD PLACING_PAUSE_MS = 1;
constexpr DWORD IDLE_PAUSE_MS = 20;
constexpr int PLACING_PAUSES = 1000;

} // namespace

DWORD SimulationThreadStart(LPVOID /*parameter*/) {
    int placedSeen = SimulationSettings.PlacedCount.Acquire();
    int pausesSincePlacement = PLACING_PAUSES;
    for (;;) {
        // A stop comes first: a thread asked to finish starts no run, also when the last
        // placement and the stop meet (Terminate during the last vector drag).
        if (SimulationSettings.StopFlag != 0) {
            return 0;
        }
        // Acquire: the records counted so far are complete before the run reads them. Once the
        // list is taken no placement can add to it; the count is looked at again then, since the
        // target may have risen in between.
        int placed = SimulationSettings.PlacedCount.Acquire();
        if (placed >= SimulationSettings.ParticleTarget && TakeParticleList()) {
            if (SimulationSettings.PlacedCount.Acquire() >= SimulationSettings.ParticleTarget) {
                RunIntegration();
                return 0;
            }
            GiveBackParticleList();
        }
        if (placed != placedSeen) {
            placedSeen = placed;
            pausesSincePlacement = 0;
        }
        ThreadCheckpoint();
        if (pausesSincePlacement < PLACING_PAUSES) {
            ++pausesSincePlacement;
            Sleep(PLACING_PAUSE_MS);
        } else {
            Sleep(IDLE_PAUSE_MS);
        }
    }
}

void RunIntegration() {
    RunEndGuard runEnd;
    BeginRun();
    InitialiseForcePolynomials();
    CallRunHook(RunHooks.clearView);
    RunOutputSchedule();
    CallRunHook(RunHooks.writeBackPositions);
}
