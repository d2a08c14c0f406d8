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

// Reads and checks a whole scenario. On failure returns false with a message that names the file
// and, for a fault in the text, the line.
bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error);
