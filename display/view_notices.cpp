// The view's last refusal and its notices, unwired until the shell wires them.
#include "display/view_notices.h"

#include "model/simulation_settings.h"
#include "platform/threads.h"

PlacementRefusal LastPlacementRefusal = PlacementRefusal::None;
ViewNoticesRecord ViewNotices{};

// In the order a user would look for it: the thread, then its run, then the count.
PlacementRefusal FindPlacementRefusal(HANDLE simulationThread) {
    if (simulationThread == nullptr) {
        return PlacementRefusal::NoThread;
    }
    DWORD code = STILL_ACTIVE;
    if (GetExitCodeThread(simulationThread, &code) != FALSE && code != STILL_ACTIVE) {
        return PlacementRefusal::RunOver;
    }
    if (SimulationSettings.PlacedCount >= SimulationSettings.ParticleTarget) {
        return PlacementRefusal::AllPlaced;
    }
    // The snapshot exists, or the run is taking the list at this moment.
    return PlacementRefusal::RunTookParticles;
}
