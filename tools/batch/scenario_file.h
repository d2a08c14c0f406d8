// Scenario files: the seven Setup values and the particles, one directive per line (the format
// is described in docs/scenario-format.md).
#pragma once

#include <string>
#include <vector>

struct ScenarioParticle {
    double x, y, vx, vy, mass;
    int sprite; // the picture's sprite code; 0 when the line names none
};

// The names of the settings a scenario may set, as `set NAME VALUE` writes them.
extern const char* const SCENARIO_SETTING_NAMES[7];

struct ScenarioSetting {
    std::string name; // one of SCENARIO_SETTING_NAMES
    double value;     // a whole number in the 32-bit range for ParticleTarget
};

struct Scenario {
    std::vector<ScenarioSetting> settings;   // in file order
    std::vector<ScenarioParticle> particles; // in placement order: the first line placed first
};

// Parses and checks a whole scenario held in `text`. On failure returns false with a message that
// starts with `name` and the line of the fault.
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error);

// Reads and checks a whole scenario file. On failure returns false with a message that names the
// file and, for a fault in the text, the line.
bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error);
