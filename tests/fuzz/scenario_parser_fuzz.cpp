// The scenario parser on arbitrary text: every input is either accepted as a scenario with at
// least one particle, whose text as Save writes it reads back the same, or refused with a message
// that names the input.
#include "model/scenario_file.h"
#include "resources/program_resources.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scenario_parser_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool IsSettingName(const std::string& name) {
    for (const char* known : SCENARIO_SETTING_NAMES) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// NaNs compare by their sign only: "%.17g" writes no payload.
bool SameBits(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterProgramResources(); // the pictures' names
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Scenario scenario;
    std::string error;
    if (ParseScenario(text, "input", scenario, error)) {
        if (!error.empty() || scenario.particles.empty()) {
            Fail("accepted without a particle or with a message", error);
        }
        for (const ScenarioSetting& setting : scenario.settings) {
            if (!IsSettingName(setting.name)) {
                Fail("accepted an unknown setting", setting.name);
            }
        }
        // What Save would write reads back to the same values.
        std::string written = ScenarioText(scenario);
        Scenario again;
        if (!ParseScenario(written, "written", again, error) ||
            again.settings.size() != scenario.settings.size() ||
            again.particles.size() != scenario.particles.size()) {
            Fail("the written scenario does not read back", error);
        }
        for (size_t k = 0; k < scenario.particles.size(); ++k) {
            const ScenarioParticle &a = scenario.particles[k], &b = again.particles[k];
            if (!SameBits(a.x, b.x) || !SameBits(a.y, b.y) || !SameBits(a.vx, b.vx) ||
                !SameBits(a.vy, b.vy) || !SameBits(a.mass, b.mass) || a.sprite != b.sprite) {
                Fail("a written particle reads back different", written);
            }
        }
        CheckPositionsFitRecords(scenario, "input", error);
    } else if (error.rfind("input:", 0) != 0) {
        Fail("refused without naming the input", error);
    }
    return 0;
}
