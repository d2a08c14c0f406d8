// Scenario files: the seven Setup values and the particles, one directive per line (the format
// is described in docs/scenario-format.md).
//
// A particle's picture is named as the toolbar shows it, by the string table's entry of its
// choice: the program's resources must be registered (RegisterProgramResources) before a
// scenario that names a picture is parsed or written, and before a parse lists the names in its
// message. Without them the program ends through its fatal exit, naming what is missing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct ScenarioParticle {
    double x, y, vx, vy, mass;
    int sprite; // the picture's sprite code; 0 when the line names none
    int line;   // the line of the file it was read from, for messages
};

// The most particles a scenario may hold, and the largest scenario file read: far above what a
// run in the window can follow, and small enough that a file cannot exhaust the memory or keep
// the program busy for long.
constexpr size_t SCENARIO_MAX_PARTICLES = 10000;
constexpr long long SCENARIO_MAX_BYTES = 16LL << 20;

// The names of the settings a scenario may set, as `set NAME VALUE` writes them.
extern const char* const SCENARIO_SETTING_NAMES[8];

struct ScenarioSetting {
    std::string name; // one of SCENARIO_SETTING_NAMES
    double value;     // a whole number in the 32-bit range for ParticleTarget, 0 or 1 for
                      // MergeOnContact
};

struct Scenario {
    std::vector<ScenarioSetting> settings;   // one per name the file sets, in the order it
                                             // first sets them, with the last value it sets
    std::vector<ScenarioParticle> particles; // in placement order: the first line placed first
    int pace = -1; // the playback speed from a `pace` line, frames per second (0: as fast as
                   // possible), the last one read; -1 when the file has none
};

// Parses and checks a whole scenario held in `text`. On failure returns false with a message that
// starts with `name` and the line of the fault (no line for a fault of the whole text: its size,
// or no line at all).
bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error);

// Reads and checks a whole scenario file. On failure returns false with a message that names the
// file and, for a fault in the text, the line.
bool ReadScenario(const std::string& path, Scenario& scenario, std::string& error);

// Reads and checks a whole scenario from an open stream (standard input), up to the same size
// limit as a file; `name` stands for the stream in messages. The stream is left open.
bool ReadScenarioStream(std::FILE* stream, const std::string& name, Scenario& scenario,
                        std::string& error);

// The particles placed as the records hold them need whole positions in the records' range; the
// batch runner also runs fractional ones. On failure returns false with a message that starts
// with `name` and the particle's line.
bool CheckPositionsFitRecords(const Scenario& scenario, const std::string& name,
                              std::string& error);

// The most frames per second a `pace` line may give.
constexpr int SCENARIO_MAX_PACE = 1000000;

// The scenario as text that ParseScenario reads back to the same values, bit for bit: every
// setting, the pace when it has one, then every particle, each on its own line.
std::string ScenarioText(const Scenario& scenario);

// Writes the text to `path` through a new file beside it that then replaces it, so that a
// failure leaves whatever was there before. On failure returns false with a message naming
// the file.
bool WriteScenarioFile(const std::string& path, const std::string& text, std::string& error);
