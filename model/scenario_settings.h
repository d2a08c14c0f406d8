// The seven Setup values and a scenario's settings: what Open applies and what Save writes.
#pragma once

#include "model/scenario_file.h"

#include <vector>

// Every Setup value from the scenario: the file's where it sets one (its last `set` of that
// name), the default where it does not, so that a file means the same whatever was set before.
// The particle target is the scenario's number of particles.
void ApplyScenarioSettings(const Scenario& scenario);

// The seven Setup values as they stand, in the order of SCENARIO_SETTING_NAMES.
std::vector<ScenarioSetting> CurrentScenarioSettings();

// The Setup values back as CurrentScenarioSettings gave them, the particle target among them.
void RestoreScenarioSettings(const std::vector<ScenarioSetting>& settings);
