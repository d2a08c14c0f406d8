// The batch runner's scenario parser on arbitrary text: every input is either accepted as a
// scenario with at least one particle or refused with a message that names the input and a line.
#include "model/scenario_file.h"
#include "resources/program_resources.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    } else if (error.rfind("input:", 0) != 0) {
        Fail("refused without naming the input", error);
    }
    return 0;
}
