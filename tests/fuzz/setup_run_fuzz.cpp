// The Setup dialog's seven fields read back from arbitrary texts, then a short run of the
// integrator on the settings they give: particles placed as the view places them, the force
// polynomials, and the output schedule held to a few hundred frames and cycles before it is
// stopped with StopFlag; a run that ends by itself sooner is run again as the simulation thread
// runs it. No display: the run's frames are predicted and checked, never drawn.
//
// Input: the first seven lines are what is typed into the fields, in the order OK reads them
// (a missing line is an empty field); the bytes after them move, weigh and launch the particles,
// read from the end as FuzzedDataProvider reads numbers.
#include "integrator/cycle/time_step_cycle.h"
#include "integrator/display_snapshot.h"
#include "integrator/force_polynomials.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "integrator/run_hooks.h"
#include "integrator/run_start.h"
#include "integrator/simulation_thread.h"
#include "model/memory_blocks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "shell/setup_fields.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Enough particles for the cycle's whole blocks of 16 and their tails, few enough for hundreds of
// runs a second; Number of particles chooses within this.
constexpr int MAX_PARTICLES = 40;
constexpr int FRAME_LIMIT = 300;
constexpr long long CYCLE_LIMIT = 300;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "setup_run_fuzz: %s (cycle %lld, time %.17g)\n", what,
                 IntegratorState.CycleCount, IntegratorState.CurrentTime);
    std::abort();
}

// One line of the input, up to its newline, which is used up.
std::string TakeLine(const std::uint8_t*& data, std::size_t& size) {
    const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(data, '\n', size));
    std::size_t length = end != nullptr ? static_cast<std::size_t>(end - data) : size;
    std::string line(reinterpret_cast<const char*>(data), length);
    std::size_t used = end != nullptr ? length + 1 : length;
    data += used;
    size -= used;
    return line;
}

// What OK does with each field: at most nine characters arrive, as a string (up to a zero).
void StoreTypedFields(const std::uint8_t*& data, std::size_t& size) {
    for (const SetupField& field : SetupFields) {
        std::string typed = TakeLine(data, size);
        std::string arrived = typed.substr(0, SETUP_READ_LIMIT - 1);
        arrived.resize(std::strlen(arrived.c_str()));
        std::memcpy(TextBuffer, arrived.c_str(), arrived.size() + 1);
        StoreSetupField(field, TextBuffer, static_cast<int>(arrived.size()));
    }
}

// As many particles as Number of particles asks for (at most MAX_PARTICLES), each at a spot of
// its own moved by the input, of a mass class and, in Vector mode, with a drawn velocity.
void PlaceParticles(FuzzedDataProvider& input) {
    int count = std::clamp(static_cast<int>(SimulationSettings.ParticleTarget), 0, MAX_PARTICLES);
    for (int k = 0; k < count; ++k) {
        // Offsets wrap around the 16-bit range; without input bytes every particle keeps its spot.
        auto x = static_cast<std::int16_t>(200 + 61 * k + input.ConsumeIntegral<std::uint16_t>());
        auto y =
            static_cast<std::int16_t>(200 + 37 * k * k + input.ConsumeIntegral<std::uint16_t>());
        SimulationSettings.MassClass = MASS_LIGHT + input.ConsumeIntegralInRange(0, 3);
        ParticleRecord* record = CreateParticleRecord(x, y, SpriteEntry{});
        if (input.ConsumeBool()) {
            auto pointerX = static_cast<std::int16_t>(x + input.ConsumeIntegral<std::uint16_t>());
            auto pointerY = static_cast<std::int16_t>(y + input.ConsumeIntegral<std::uint16_t>());
            SetParticleVelocity(record, pointerX, pointerY);
        }
    }
}

// Placed particles lie in the plane z = 0, and nothing in a run may move them out of it. The
// one exception is a frame at an infinite output time (an infinite Time step), where the
// prediction multiplies the zero z terms by an infinite interval.
void CheckPlane() {
    const IntegratorStateRecord& st = IntegratorState;
    bool finiteFrame = std::fabs(st.OutputTime) <= DBL_MAX;
    for (int j = 0; j < st.ParticleCount; ++j) {
        if (st.PosZ[j] != 0.0 || st.VelZ[j] != 0.0 ||
            (finiteFrame && ReadSnapshotValue(DisplaySnapshot.z, j) != 0.0)) {
            Fail("a z component left 0");
        }
    }
}

// Where a run ended: what the bounded run and the real one must agree on to the last bit.
struct RunEnd {
    bool byItself; // the end test or a cycle with nothing left to do, not a limit
    int frames;
    long long cycles;
    double currentTime;
    double outputTime;
    double x[MAX_PARTICLES];
    double y[MAX_PARTICLES];
};

RunEnd EndOfRun(bool byItself, int frames) {
    RunEnd end{byItself,
               frames,
               IntegratorState.CycleCount,
               IntegratorState.CurrentTime,
               IntegratorState.OutputTime,
               {},
               {}};
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        end.x[j] = ReadSnapshotValue(DisplaySnapshot.x, j);
        end.y[j] = ReadSnapshotValue(DisplaySnapshot.y, j);
    }
    return end;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameEnd(const RunEnd& a, const RunEnd& b) {
    bool same = a.byItself == b.byItself && a.frames == b.frames && a.cycles == b.cycles &&
                SameBits(a.currentTime, b.currentTime) && SameBits(a.outputTime, b.outputTime);
    for (int j = 0; j < MAX_PARTICLES; ++j) {
        same = same && SameBits(a.x[j], b.x[j]) && SameBits(a.y[j], b.y[j]);
    }
    return same;
}

int boundedFrames = 0;
double timeBeforeCycle = 0.0;

// The bounded run's frame: predicted and checked.
void BoundedFrame() {
    if (!PredictFrame()) {
        Fail("a frame found StopFlag set");
    }
    ++boundedFrames;
    CheckPlane();
}

// After every cycle of the bounded run: time only goes forward, and the plane holds.
void CheckCycle() {
    if (!(IntegratorState.CurrentTime >= timeBeforeCycle)) {
        Fail("CurrentTime went back");
    }
    timeBeforeCycle = IntegratorState.CurrentTime;
    CheckPlane();
}

// A run as RunIntegration carries it out, its output schedule held to FRAME_LIMIT frames and
// CYCLE_LIMIT cycles: the cycles between two frames are not bounded by anything else.
RunEnd BoundedRun() {
    RunHooks = {};
    RunHooks.drawFrame = BoundedFrame;
    boundedFrames = 0;
    timeBeforeCycle = 0.0;
    RunEndGuard runEnd;
    BeginRun();
    InitialiseForcePolynomials();
    CheckPlane();
    ScheduleEnd ended = RunOutputSchedule({FRAME_LIMIT, CYCLE_LIMIT, CheckCycle});
    RunHooks = {};
    RunEnd end = EndOfRun(ended == ScheduleEnd::BY_ITSELF, boundedFrames);
    if (end.byItself) {
        return end;
    }
    // The stop a Terminate asks for: neither a cycle nor a frame may do anything more.
    SimulationSettings.StopFlag = 1;
    if (AdvanceOneParticle() || PredictFrame() || IntegratorState.CycleCount != end.cycles) {
        Fail("a set StopFlag did not stop the run");
    }
    return end;
}

int realRunFrames = 0;
bool realRunWroteBack = false;

void CheckedFrame() {
    if (++realRunFrames > FRAME_LIMIT) {
        Fail("the real run went on past the bounded one");
    }
    PredictFrame();
    CheckPlane();
}

void NoteWriteBack() {
    realRunWroteBack = true;
}

// A run that ended by itself within the limits is bounded as it stands: the real run on the same
// particles, with the run hooks wired as the batch runner wires them, must end at the same point.
void CheckRealRunAgainst(const RunEnd& bounded) {
    RunHooks = {};
    RunHooks.drawFrame = CheckedFrame;
    RunHooks.writeBackPositions = NoteWriteBack;
    realRunFrames = 0;
    realRunWroteBack = false;
    RunIntegration();
    RunHooks = {};
    RunEnd real = EndOfRun(true, realRunFrames);
    if (!realRunWroteBack) {
        Fail("the real run ended without writing back");
    }
    if (!SameEnd(real, bounded)) {
        Fail("the real run ended elsewhere than the bounded one");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int heldBefore = SimulationSettings.AllocCount;
    SimulationSettings.StopFlag = 0;
    StoreTypedFields(data, size);
    FuzzedDataProvider input(data, size);
    PlaceParticles(input);
    RunEnd bounded = BoundedRun();
    FreeDisplaySnapshot();
    if (bounded.byItself) {
        CheckRealRunAgainst(bounded);
        FreeDisplaySnapshot();
    }
    FreeParticleList();
    if (SimulationSettings.AllocCount != heldBefore) {
        Fail("a block was not given back");
    }
    if (SimulationSettings.SnapshotValid != 0) {
        Fail("SnapshotValid still set after the snapshot was given back");
    }
    return 0;
}
