/*
 * Carries settings between a scenario's name-and-value list and the shared SimulationSettings. One
 * table ties six names to record fields, and applying, capturing and restoring loop over it;
 * ParticleTarget and MergeOnContact, held as integers, are handled apart. A list captured before a
 * scenario is applied can be handed back to undo its settings.
 */
#include "model/scenario_settings.h"

#include "model/simulation_settings.h"

namespace {

// The six decimal values by their names in a scenario, in the order a scenario is written.
struct DecimalSetting {
    const char* name;
    SharedDouble SimulationSettingsRecord::*field;
};
// Pointers to members let one entry reach the same field in a fresh record of defaults and in the
// shared one.
constexpr DecimalSetting DECIMAL_SETTINGS[] = {
    {"SofteningTerm", &SimulationSettingsRecord::SofteningTerm},
    {"StepFactor", &SimulationSettingsRecord::StepFactor},
    {"OutputInterval", &SimulationSettingsRecord::OutputInterval},
    {"Duration", &SimulationSettingsRecord::Duration},
    {"MassScale", &SimulationSettingsRecord::MassScale},
    {"SpeedScale", &SimulationSettingsRecord::SpeedScale},
};

} // namespace

void ApplyScenarioSettings(const Scenario& scenario) {
    const SimulationSettingsRecord defaults;
    for (const DecimalSetting& setting : DECIMAL_SETTINGS) {
        double value = defaults.*setting.field;
        // The scan runs on after a match, so the last entry of a name wins.
        for (const ScenarioSetting& set : scenario.settings) {
            if (set.name == setting.name) {
                value = set.value;
            }
        }
        SimulationSettings.*setting.field = value;
    }
    // A ParticleTarget entry in the scenario is not consulted: with three particles and `set
    // ParticleTarget 500`, the target becomes 3.
    SimulationSettings.ParticleTarget = static_cast<int>(scenario.particles.size());
    // Merging is off unless the scenario turns it on.
    int merge = 0;
    for (const ScenarioSetting& set : scenario.settings) {
        if (set.name == "MergeOnContact") {
            merge = set.value != 0.0 ? 1 : 0;
        }
    }
    SimulationSettings.MergeOnContact = merge;
}

std::vector<ScenarioSetting> CurrentScenarioSettings() {
    std::vector<ScenarioSetting> settings{
        {"ParticleTarget", static_cast<double>(SimulationSettings.ParticleTarget)}};
    for (const DecimalSetting& setting : DECIMAL_SETTINGS) {
        settings.push_back({setting.name, SimulationSettings.*setting.field});
    }
    // Written only when on, so that a scenario saved without merging is as it always was.
    if (SimulationSettings.MergeOnContact != 0) {
        settings.push_back({"MergeOnContact", 1.0});
    }
    return settings;
}

void RestoreScenarioSettings(const std::vector<ScenarioSetting>& settings) {
    // Cleared first because a list captured with merging off has no MergeOnContact entry;
    // otherwise merging turned on since would stay on. Other values missing from the list keep
    // what they hold.
    SimulationSettings.MergeOnContact = 0;
    for (const ScenarioSetting& set : settings) {
        if (set.name == "MergeOnContact") {
            SimulationSettings.MergeOnContact = set.value != 0.0 ? 1 : 0;
        }
        if (set.name == "ParticleTarget") {
            SimulationSettings.ParticleTarget = static_cast<int>(set.value);
        }
        for (const DecimalSetting& setting : DECIMAL_SETTINGS) {
            if (set.name == setting.name) {
                SimulationSettings.*setting.field = set.value;
            }
        }
    }
}
