// Runs one scenario file through the integrator this program is linked with, for at most
// MAX_FRAMES frames, as the batch runner does (the file's exact positions, every frame
// predicted), and prints one line: the frames, the cycles and a 64-bit FNV-1a hash of every
// frame's time and positions and of the run's end. The integrator is built once for each of its
// vector versions alone, each into its own runner; their lines must be the same.
//   vector_clone_runner_VERSION SCENARIO MAX_FRAMES
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/scenario_file.h"
#include "model/scenario_settings.h"
#include "model/simulation_settings.h"
#include "resources/program_resources.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

Scenario scenario;
long long maxFrames = 0;
long long frames = 0;
std::uint64_t hash = 14695981039346656037ull;
std::vector<double> positions;

void HashBits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 8; ++k) {
        hash = (hash ^ ((bits >> (8 * k)) & 0xff)) * 1099511628211ull;
    }
}

void HashSnapshot(double time) {
    HashBits(time);
    positions.resize(3 * static_cast<size_t>(IntegratorState.ParticleCount));
    CopySnapshotPositions(IntegratorState.ParticleCount, positions.data());
    for (double value : positions) {
        HashBits(value);
    }
}

// The scenario's exact (possibly fractional) positions, in place of the records' whole pixels.
void PutScenarioPositions() {
    int count = static_cast<int>(scenario.particles.size());
    for (int k = 0; k < IntegratorState.ParticleCount; ++k) {
        const ScenarioParticle& p = scenario.particles[count - 1 - k]; // index 0 is the newest
        IntegratorState.PosX[k] = p.x;
        IntegratorState.PosY[k] = p.y;
    }
}

void HashFrame() {
    PredictFrame();
    HashSnapshot(IntegratorState.OutputTime);
    if (++frames >= maxFrames) {
        SimulationSettings.StopFlag = 1;
    }
}

void HashEnd() {
    HashSnapshot(IntegratorState.CurrentTime);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (maxFrames = std::atoll(argv[2])) <= 0) {
        std::fprintf(stderr, "usage: %s SCENARIO MAX_FRAMES\n", argv[0]);
        return 2;
    }
    RegisterProgramResources(); // the pictures' names
    std::string error;
    if (!ReadScenario(argv[1], scenario, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    ApplyScenarioSettings(scenario);
    for (const ScenarioParticle& p : scenario.particles) {
        CreateGivenParticleRecord(0, 0, SpriteEntry{}, p.mass, p.vx, p.vy);
    }
    RunHooks.particlesLoaded = PutScenarioPositions;
    RunHooks.drawFrame = HashFrame;
    RunHooks.writeBackPositions = HashEnd;
    SimulationThreadStart(nullptr);
    std::printf("frames=%lld cycles=%lld hash=%016llx\n", frames, IntegratorState.CycleCount,
                static_cast<unsigned long long>(hash));
    FreeDisplaySnapshot();
    FreeParticleList();
    return 0;
}
