// The integrator's vector versions against each other: the golden scenario and every example run
// through each version the processor can run, forced (each built into its own runner), and the
// hashes of their frames compared bit for bit with the plain version's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

struct CloneRunner {
    const char* name;
    const char* program;
    bool runs; // the processor has what the version needs
};

std::vector<CloneRunner> Runners() {
    __builtin_cpu_init();
    return {{"default", ASTRELON_CLONE_RUNNER_DEFAULT, true},
            {"avx2", ASTRELON_CLONE_RUNNER_AVX2, __builtin_cpu_supports("avx2") != 0},
            {"avx512f", ASTRELON_CLONE_RUNNER_AVX512F, __builtin_cpu_supports("avx512f") != 0}};
}

// Enough frames for thousands of cycles in most examples (the golden run has 251), few
// enough for the sanitizer builds.
constexpr int MAX_FRAMES = 50000;

// The runner's line for `scenario`, empty when it did not end with status 0.
std::string RunnerLine(const char* program, const std::string& scenario) {
    std::string command =
        std::string("'") + program + "' '" + scenario + "' " + std::to_string(MAX_FRAMES);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "";
    }
    std::string line;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        line += buffer;
    }
    int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? line : "";
}

std::vector<std::string> Scenarios() {
    std::vector<std::string> paths{ASTRELON_GOLDEN_SCENARIO};
    std::vector<std::string> examples;
    for (const auto& entry : std::filesystem::directory_iterator(ASTRELON_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".scn") {
            examples.push_back(entry.path().string());
        }
    }
    std::sort(examples.begin(), examples.end());
    paths.insert(paths.end(), examples.begin(), examples.end());
    return paths;
}

} // namespace

TEST(VectorClones, EveryVersionTheProcessorRunsGivesTheSameFramesAsThePlainOne) {
    std::vector<CloneRunner> runners = Runners();
    std::string compared;
    for (const CloneRunner& runner : runners) {
        if (runner.runs) {
            compared += (compared.empty() ? "" : " ") + std::string(runner.name);
        }
    }
    RecordProperty("versions_compared", compared);
    if (!runners[1].runs) {
        GTEST_SKIP() << "this processor runs only the plain version";
    }
    std::vector<std::string> scenarios = Scenarios();
    ASSERT_GE(scenarios.size(), 6u); // the golden scenario and the five examples
    for (const std::string& scenario : scenarios) {
        SCOPED_TRACE(scenario);
        std::string plain = RunnerLine(runners[0].program, scenario);
        ASSERT_NE(plain, "");
        for (size_t k = 1; k < runners.size(); ++k) {
            if (runners[k].runs) {
                EXPECT_EQ(RunnerLine(runners[k].program, scenario), plain) << runners[k].name;
            }
        }
    }
}
