// astrelon-batch: runs the integrator headless on a scenario file and prints every frame's
// predicted positions as CSV, for reproducible runs, validation and benchmarks.
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/scenario_file.h"
#include "model/simulation_settings.h"
#include "resources/program_resources.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_USAGE = 2;

Scenario scenario;
long long printEvery = 1;
long long maxFrames = 0; // 0: no limit
long long framesDrawn = 0;

// The last frame drawn, kept until it is known whether it was the last one.
long long pendingFrame = -1;
double pendingTime = 0.0;
std::vector<double> pendingPositions;

void PrintRows(const char* label, double time, const double* positions) {
    for (int j = 0; j < ParticleCount; ++j) {
        std::printf("%s,%.17g,%d,%.17g,%.17g,%.17g\n", label, time, j, positions[3 * j],
                    positions[3 * j + 1], positions[3 * j + 2]);
    }
}

void CopySnapshot(std::vector<double>& positions) {
    positions.resize(3 * static_cast<size_t>(ParticleCount));
    for (int j = 0; j < ParticleCount; ++j) {
        positions[3 * j] = ReadSnapshotValue(DisplaySnapshot.x, j);
        positions[3 * j + 1] = ReadSnapshotValue(DisplaySnapshot.y, j);
        positions[3 * j + 2] = ReadSnapshotValue(DisplaySnapshot.z, j);
    }
}

void PrintPendingFrame() {
    if (pendingFrame >= 0) {
        std::string label = std::to_string(pendingFrame);
        PrintRows(label.c_str(), pendingTime, pendingPositions.data());
        pendingFrame = -1;
    }
}

// The scenario's exact (possibly fractional) positions, in place of the records' whole pixels.
void PutScenarioPositions() {
    int count = static_cast<int>(scenario.particles.size());
    for (int k = 0; k < ParticleCount; ++k) {
        const ScenarioParticle& p = scenario.particles[count - 1 - k]; // index 0 is the newest
        IntegratorState.PosX[k] = p.x;
        IntegratorState.PosY[k] = p.y;
    }
}

void DrawBatchFrame() {
    PredictFrame();
    long long number = framesDrawn++;
    pendingFrame = number;
    pendingTime = OutputTime;
    CopySnapshot(pendingPositions);
    if (number % printEvery == 0) {
        PrintPendingFrame();
    }
    if (maxFrames > 0 && framesDrawn >= maxFrames) {
        SimulationSettings.StopFlag = 1; // as a stop requested while this frame is drawn
    }
}

void PrintEndRows() {
    PrintPendingFrame();
    std::vector<double> positions;
    CopySnapshot(positions);
    PrintRows("end", CurrentTime, positions.data());
}

bool ReadCount(const char* text, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return *text != '\0' && *end == '\0' && errno == 0 && value > 0;
}

int Usage(const char* message) {
    std::fprintf(stderr,
                 "astrelon-batch: %s\nusage: astrelon-batch SCENARIO [--every K] "
                 "[--max-frames N]\n",
                 message);
    return EXIT_USAGE;
}

// The four settings a run reads; the particle target is the file's particle count, and the two
// scales apply only to placing by hand.
void ApplySetting(const ScenarioSetting& setting) {
    SimulationSettingsRecord& s = SimulationSettings;
    if (setting.name == "StepFactor") {
        s.StepFactor = setting.value;
    } else if (setting.name == "SofteningTerm") {
        s.SofteningTerm = setting.value;
    } else if (setting.name == "Duration") {
        s.Duration = setting.value;
    } else if (setting.name == "OutputInterval") {
        s.OutputInterval = setting.value;
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--every") == 0 || std::strcmp(argv[k], "--max-frames") == 0) {
            long long& target = argv[k][2] == 'e' ? printEvery : maxFrames;
            if (k + 1 >= argc || !ReadCount(argv[k + 1], target)) {
                return Usage("--every and --max-frames take a whole number above 0");
            }
            ++k;
        } else if (path == nullptr && argv[k][0] != '-') {
            path = argv[k];
        } else {
            return Usage((std::string("unexpected argument '") + argv[k] + "'").c_str());
        }
    }
    if (path == nullptr) {
        return Usage("no scenario file given");
    }
    RegisterProgramResources(); // the pictures' names
    std::string error;
    if (!ReadScenario(path, scenario, error)) {
        std::fprintf(stderr, "astrelon-batch: %s\n", error.c_str());
        return EXIT_USAGE;
    }

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    for (const ScenarioSetting& setting : scenario.settings) {
        ApplySetting(setting);
    }
    SimulationSettings.ParticleTarget = static_cast<int>(scenario.particles.size());
    for (const ScenarioParticle& p : scenario.particles) {
        ParticleRecord* record = CreateParticleRecord(0, 0, SpriteEntry{});
        record->vx = p.vx;
        record->vy = p.vy;
        record->mass = p.mass;
    }
    RunHooks.particlesLoaded = PutScenarioPositions;
    RunHooks.drawFrame = DrawBatchFrame;
    RunHooks.writeBackPositions = PrintEndRows;

    std::printf("frame,time,index,x,y,z\n");
    SimulationThreadStart(nullptr);
    std::fflush(stdout);
    std::fprintf(stderr, "cycles=%lld frames=%lld current_time=%.17g\n", CycleCount, framesDrawn,
                 CurrentTime);
    FreeDisplaySnapshot();
    FreeParticleList();
    return 0;
}
