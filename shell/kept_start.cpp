/*
 * Builds a scenario from the placed records and holds one such start in static storage. A later
 * placement is not reported here; it is noticed by comparing RecordsCreated with the count noted
 * at keeping, so HasKeptRunStart must be asked before KeptRunStart is read.
 */
#include "shell/kept_start.h"

#include "display/sprite_catalogue.h"
#include "integrator/frame_pacing.h"
#include "model/particle_list.h"
#include "model/scenario_settings.h"
#include "model/simulation_settings.h"

#include <algorithm>

namespace {

Scenario keptStart;
bool startKept = false;
// RecordsCreated when the start was kept or placed again: any later record is a new placement.
unsigned long long recordsWhenKept = 0;

} // namespace

Scenario PlacedScenario() {
    Scenario scenario;
    scenario.settings = CurrentScenarioSettings();
    scenario.pace = FrameRateLimit();
    // The list is newest first; a scenario is in placing order.
    ForEachPlacedRecord(SimulationSettings.PlacedCount, [&](int, const ParticleRecord* record) {
        scenario.particles.push_back({static_cast<double>(record->placedX),
                                      static_cast<double>(record->placedY), record->vx, record->vy,
                                      record->mass, SpriteCodeOfImage(record->image), 0});
    });
    std::reverse(scenario.particles.begin(), scenario.particles.end());
    return scenario;
}

void KeepRunStart() {
    if (SimulationSettings.PlacedCount > 0) {
        KeepStartPlaced(PlacedScenario());
    }
}

void KeepStartPlaced(const Scenario& start) {
    keptStart = start;
    startKept = true;
    // Noting the count afresh excuses records placed before this call: kept at 5, then 5 more
    // placed and kept again, the mark is 10 and only an eleventh forgets the start.
    recordsWhenKept = RecordsCreated;
}

void ForgetRunStart() {
    startKept = false;
    keptStart = Scenario{};
}

bool HasKeptRunStart() {
    // The test itself drops an outdated start, emptying the scenario that earlier KeptRunStart
    // references point to.
    if (startKept && RecordsCreated != recordsWhenKept) {
        ForgetRunStart();
    }
    return startKept;
}

const Scenario& KeptRunStart() {
    return keptStart;
}
