// Scenario files of the batch runner: settings and particles, one directive per line.
#pragma once

#include <string>
#include <vector>

struct ScenarioParticle {
    double x, y, vx, vy, mass;
};

struct ScenarioSetting {
    std::string name; // StepFactor, SofteningTerm, Duration or OutputInterval
    double value;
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
