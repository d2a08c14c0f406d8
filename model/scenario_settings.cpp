#include "model/scenario_settings.h"

#include "model/simulation_settings.h"

namespace {

// The six decimal values by their names in a scenario, in the order a scenario is written.
struct DecimalSetting {
    const char* name;
    SharedDouble SimulationSettingsRecord::*field;
};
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
        for (const ScenarioSetting& set : scenario.settings) {
            if (set.name == setting.name) {
                value = set.value;
            }
        }
        SimulationSettings.*setting.field = value;
    }
    SimulationSettings.ParticleTarget = static_cast<int>(scenario.particles.size());
}

std::vector<ScenarioSetting> CurrentScenarioSettings() {
    std::vector<ScenarioSetting> settings{
        {"ParticleTarget", static_cast<double>(SimulationSettings.ParticleTarget)}};
    for (const DecimalSetting& setting : DECIMAL_SETTINGS) {
        settings.push_back({setting.name, SimulationSettings.*setting.field});
    }
    return settings;
}

void RestoreScenarioSettings(const std::vector<ScenarioSetting>& settings) {
    for (const ScenarioSetting& set : settings) {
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
