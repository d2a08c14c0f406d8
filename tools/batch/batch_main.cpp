// astrelon-batch: runs the integrator headless on a scenario file and prints every frame's
// predicted positions as CSV, for reproducible runs, validation and benchmarks; or, with
// --picture, draws the run as the view does and writes the view's last picture as a PNG file.
// SCENARIO - reads the scenario from standard input.
#include "display/frame_drawing.h"
#include "display/sprite_catalogue.h"
#include "integrator/display_snapshot.h"
#include "integrator/output_schedule.h"
#include "integrator/run_energy.h"
#include "integrator/run_hooks.h"
#include "integrator/run_progress.h"
#include "integrator/simulation_thread.h"
#include "model/identifiers.h"
#include "model/particle_list.h"
#include "model/scenario_file.h"
#include "model/scenario_settings.h"
#include "model/simulation_settings.h"
#include "resources/program_resources.h"
#include "tools/batch/batch_picture.h"
#include "tools/batch/csv_output.h"
#include "tools/batch/csv_rows.h"
#include "tools/batch/run_length.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int EXIT_USAGE = 2;

Scenario scenario;
long long printEvery = 1;
long long maxFrames = 0; // 0: no limit
long long framesDrawn = 0;

// --picture: the file, the view's client size and the draw mode; none prints CSV instead.
const char* picturePath = nullptr;
int viewWidth = PICTURE_DEFAULT_WIDTH;
int viewHeight = PICTURE_DEFAULT_HEIGHT;
int drawMode = DRAW_TRAIL;

// --summary: energy and angular momentum at the run's first frame and at its last.
bool summary = false;
struct Conserved {
    double energy;
    double angularMomentum;
};
Conserved firstMeasured{NAN, NAN};
Conserved lastMeasured{NAN, NAN};

// The CSV on standard output.
CsvOutputRecord csvOutput;

// The last frame drawn, kept until it is known whether it was the last one.
long long pendingFrame = -1;
double pendingTime = 0.0;
std::vector<double> pendingPositions;

// Rows that cannot be written end the run: the rest would be lost as well.
void PrintRows(std::string_view label, double time, const double* positions) {
    WriteCsvFrame(csvOutput, label, time, positions, RunParticleCount());
    if (csvOutput.error != 0) {
        SimulationSettings.StopFlag = 1;
    }
}

void CopySnapshot(std::vector<double>& positions) {
    positions.resize(3 * static_cast<size_t>(RunParticleCount()));
    CopySnapshotPositions(RunParticleCount(), positions.data());
}

void PrintPendingFrame() {
    if (pendingFrame >= 0) {
        char label[CSV_LABEL_MAX];
        char* end = AppendFrameLabel(label, pendingFrame);
        PrintRows(std::string_view(label, static_cast<size_t>(end - label)), pendingTime,
                  pendingPositions.data());
        pendingFrame = -1;
    }
}

// The scenario's exact (possibly fractional) positions, in place of the records' whole pixels.
void PutScenarioPositions() {
    int count = static_cast<int>(scenario.particles.size());
    for (int k = 0; k < RunParticleCount(); ++k) {
        const ScenarioParticle& p = scenario.particles[count - 1 - k]; // index 0 is the newest
        SetStartPosition(k, p.x, p.y);
    }
}

// With --summary, measures the frame just predicted when it is the run's first or its last: the
// end test that follows every frame is made here too, as the readout's measurement makes it.
void MeasureSummaryFrame(bool lastFrame) {
    if (!summary || (framesDrawn != 0 && !lastFrame)) {
        return;
    }
    lastMeasured = {FrameEnergy(SimulationSettings.SofteningTerm), FrameAngularMomentum()};
    if (framesDrawn == 0) {
        firstMeasured = lastMeasured;
    }
}

// --max-frames ends the run as a stop requested while its last frame is drawn.
void CountFrame() {
    bool stop = maxFrames > 0 && framesDrawn + 1 >= maxFrames;
    MeasureSummaryFrame(stop || SimulationSettings.Duration < RunCurrentTime());
    ++framesDrawn;
    if (stop) {
        SimulationSettings.StopFlag = 1;
    }
}

// |X - X0| / |X0| as the summary prints it: "nan" when X0 is 0 or either is not a number.
void PrintRelativeError(const char* name, double initial, double last) {
    double error = std::fabs(last - initial) / std::fabs(initial);
    if (initial == 0.0 || std::isnan(error)) {
        std::fprintf(stderr, "%s=nan", name);
    } else {
        std::fprintf(stderr, "%s=%.3g", name, error);
    }
}

void PrintSummary() {
    PrintRelativeError("energy_error", firstMeasured.energy, lastMeasured.energy);
    std::fputc(' ', stderr);
    PrintRelativeError("angular_momentum_error", firstMeasured.angularMomentum,
                       lastMeasured.angularMomentum);
    std::fputc('\n', stderr);
}

void DrawBatchFrame() {
    PredictFrame();
    long long number = framesDrawn;
    pendingFrame = number;
    pendingTime = RunOutputTime();
    CopySnapshot(pendingPositions);
    if (number % printEvery == 0) {
        PrintPendingFrame();
    }
    CountFrame();
}

// The display's own frame: predicted, then drawn into the view.
void DrawPictureFrame() {
    DrawFrame();
    CountFrame();
}

void PrintEndRows() {
    PrintPendingFrame();
    std::vector<double> positions;
    CopySnapshot(positions);
    PrintRows("end", RunCurrentTime(), positions.data());
}

// The scenario as messages name it.
const char* ScenarioDisplayName(const char* path) {
    return std::string_view(path) == "-" ? "<stdin>" : path;
}

bool ReadCount(const char* text, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return *text != '\0' && *end == '\0' && errno == 0 && value > 0;
}

const char* const USAGE =
    "usage: astrelon-batch SCENARIO [--every K] [--max-frames N] [--summary]\n"
    "       astrelon-batch SCENARIO --picture FILE.png [--size WxH] [--draw trail|animate]\n"
    "                      [--max-frames N] [--summary]\n"
    "       astrelon-batch --help | --version\n";

const char* const HELP =
    "Runs a scenario file without a window and prints every frame's positions as CSV on\n"
    "standard output (frame,time,index,x,y,z), then the end positions; or draws the run into a\n"
    "PNG picture. A SCENARIO of - reads the scenario from standard input.\n"
    "\n"
    "options:\n"
    "  --every K              print every K-th frame and the last one (K a whole number > 0)\n"
    "  --max-frames N         end the run after N frames; without it a run that would draw\n"
    "                         more than 10000000 frames, or never end, is refused\n"
    "  --picture FILE.png     draw the run and write the view's last picture; no CSV\n"
    "  --size WxH             the picture's view in pixels, each side 1 to 4096 (800x550)\n"
    "  --draw trail|animate   keep every path (trail, the default) or only the last pictures\n"
    "  --summary              at the end, print the relative errors of the energy and of the\n"
    "                         angular momentum between the first frame and the last on\n"
    "                         standard error: energy_error=E angular_momentum_error=L\n"
    "  --help                 print this help on standard output and exit\n"
    "  --version              print the program's version and exit\n"
    "\n"
    "exit status:\n"
    "  0  the run ended and its output is written\n"
    "  2  bad usage, a scenario that cannot be read, holds a fault or would run too long,\n"
    "     or a picture, the standard output or the standard error that cannot be written\n"
    "  3  a block of memory could not be had\n";

int Usage(const char* message) {
    std::fprintf(stderr, "astrelon-batch: %s\n%s", message, USAGE);
    return EXIT_USAGE;
}

int OutputFault(int error) {
    std::fprintf(stderr, "astrelon-batch: cannot write standard output: %s\n",
                 std::strerror(error));
    return EXIT_USAGE;
}

// The help and the version: written, or the status of a fault.
int FinishTextOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return OutputFault(errno != 0 ? errno : EIO);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    bool sizeOrDrawGiven = false;
    for (int k = 1; k < argc; ++k) {
        std::string_view option = argv[k];
        if (option == "--help") {
            std::printf("%s\n%s", USAGE, HELP);
            return FinishTextOutput();
        }
        if (option == "--version") {
            std::printf("astrelon-batch %s\n", ASTRELON_VERSION);
            return FinishTextOutput();
        }
    }
    for (int k = 1; k < argc; ++k) {
        std::string_view option = argv[k];
        if (option == "--summary") {
            summary = true;
        } else if (option == "--every" || option == "--max-frames") {
            long long& target = argv[k][2] == 'e' ? printEvery : maxFrames;
            if (k + 1 >= argc || !ReadCount(argv[k + 1], target)) {
                return Usage("--every and --max-frames take a whole number above 0");
            }
            ++k;
        } else if (option == "--picture") {
            if (k + 1 >= argc || argv[k + 1][0] == '\0') {
                return Usage("--picture takes the PNG file to write");
            }
            picturePath = argv[++k];
        } else if (option == "--size") {
            if (k + 1 >= argc || !ReadViewSize(argv[k + 1], viewWidth, viewHeight)) {
                return Usage(("--size takes WIDTHxHEIGHT, each a whole number from 1 to " +
                              std::to_string(PICTURE_MAX_SIDE))
                                 .c_str());
            }
            sizeOrDrawGiven = true;
            ++k;
        } else if (option == "--draw") {
            if (k + 1 >= argc || !ReadDrawModeName(argv[k + 1], drawMode)) {
                return Usage("--draw takes trail or animate");
            }
            sizeOrDrawGiven = true;
            ++k;
        } else if (path == nullptr && (argv[k][0] != '-' || option == "-")) {
            path = argv[k];
        } else {
            return Usage((std::string("unexpected argument '") + argv[k] + "'").c_str());
        }
    }
    if (path == nullptr) {
        return Usage("no scenario file given");
    }
    if (sizeOrDrawGiven && picturePath == nullptr) {
        return Usage("--size and --draw go with --picture");
    }
    RegisterProgramResources(); // the pictures' names
    std::string error;
    bool read = std::string_view(path) == "-"
                    ? ReadScenarioStream(stdin, ScenarioDisplayName(path), scenario, error)
                    : ReadScenario(path, scenario, error);
    if (!read) {
        std::fprintf(stderr, "astrelon-batch: %s\n", error.c_str());
        return EXIT_USAGE;
    }
    // A run reads four of them; the particle target is the file's particle count, and the two
    // scales apply only to placing by hand.
    ApplyScenarioSettings(scenario);
    // A run whose frames would not end, or not for many millions, runs only up to --max-frames.
    if (maxFrames == 0) {
        std::string tooLong =
            LongRunMessage(SimulationSettings.Duration, SimulationSettings.OutputInterval);
        if (!tooLong.empty()) {
            std::fprintf(stderr, "astrelon-batch: %s: %s\n", ScenarioDisplayName(path),
                         tooLong.c_str());
            return EXIT_USAGE;
        }
    }
    // A picture that cannot be written is found before the run, as far as it can be.
    if (picturePath != nullptr && (!PicturePathUsable(picturePath, error) ||
                                   !OpenPictureView(viewWidth, viewHeight, drawMode, error))) {
        std::fprintf(stderr, "astrelon-batch: %s\n", error.c_str());
        return EXIT_USAGE;
    }

    // The CSV goes out in csvOutput's blocks, each in one write.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    OpenCsvOutput(csvOutput, stdout);
    for (const ScenarioParticle& p : scenario.particles) {
        // A particle that names no picture is drawn as the Red ball.
        SpriteEntry sprite = picturePath != nullptr
                                 ? LookupSprite(p.sprite != 0 ? p.sprite : SPRITE_RED)
                                 : SpriteEntry{};
        CreateGivenParticleRecord(0, 0, sprite, p.mass, p.vx, p.vy);
    }
    RunHooks.particlesLoaded = PutScenarioPositions;
    if (picturePath != nullptr) {
        // The display's clearing and write-back stay as OpenPictureView wired them.
        RunHooks.drawFrame = DrawPictureFrame;
    } else {
        RunHooks.drawFrame = DrawBatchFrame;
        RunHooks.writeBackPositions = PrintEndRows;
        WriteCsvText(csvOutput, "frame,time,index,x,y,z\n");
    }
    SimulationThreadStart(nullptr);
    if (!FlushCsvOutput(csvOutput)) {
        FreeDisplaySnapshot();
        FreeParticleList();
        return OutputFault(csvOutput.error);
    }
    std::fprintf(stderr, "cycles=%lld frames=%lld current_time=%.17g\n", RunCycleCount(),
                 framesDrawn, RunCurrentTime());
    if (summary) {
        PrintSummary();
    }
    int status = 0;
    if (picturePath != nullptr && !WritePictureAndClose(picturePath, error)) {
        std::fprintf(stderr, "astrelon-batch: %s\n", error.c_str());
        status = EXIT_USAGE;
    }
    // The report on standard error is output too: when it is lost the run has not told its end.
    if (std::ferror(stderr) != 0) {
        status = EXIT_USAGE;
    }
    FreeDisplaySnapshot();
    FreeParticleList();
    return status;
}
