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
#include "tools/batch/batch_command_line.h"
#include "tools/batch/batch_picture.h"
#include "tools/batch/csv_output.h"
#include "tools/batch/csv_rows.h"
#include "tools/batch/embedded_picture_size.h"
#include "tools/batch/run_length.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int EXIT_USAGE = 2;

BatchOptions options;
Scenario scenario;
long long framesDrawn = 0;

// --summary: energy and angular momentum at the run's first frame and at its last.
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
    if (!options.summary || (framesDrawn != 0 && !lastFrame)) {
        return;
    }
    lastMeasured = {FrameEnergy(SimulationSettings.SofteningTerm), FrameAngularMomentum()};
    if (framesDrawn == 0) {
        firstMeasured = lastMeasured;
    }
}

// --max-frames ends the run as a stop requested while its last frame is drawn.
void CountFrame() {
    bool stop = options.maxFrames > 0 && framesDrawn + 1 >= options.maxFrames;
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

// With merging, the energy error is the integration's: the merges' own change is left out, and
// the merges are counted.
void PrintSummary() {
    PrintRelativeError("energy_error", firstMeasured.energy,
                       lastMeasured.energy - RunMergeEnergyChange());
    std::fputc(' ', stderr);
    PrintRelativeError("angular_momentum_error", firstMeasured.angularMomentum,
                       lastMeasured.angularMomentum);
    if (SimulationSettings.MergeOnContact != 0) {
        std::fprintf(stderr, " merges=%d merge_energy_change=%.3g",
                     static_cast<int>(RunEnergy.merges), RunMergeEnergyChange());
    }
    std::fputc('\n', stderr);
}

void DrawBatchFrame() {
    PredictFrame();
    long long number = framesDrawn;
    pendingFrame = number;
    pendingTime = RunOutputTime();
    CopySnapshot(pendingPositions);
    if (number % options.printEvery == 0) {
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

int Usage(const char* message) {
    std::fprintf(stderr, "astrelon-batch: %s\n%s", message, BATCH_USAGE);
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

// A fault that ends the program before or after the run.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "astrelon-batch: %s\n", message.c_str());
    return EXIT_USAGE;
}

bool ReadScenarioInput(std::string& error) {
    const char* path = options.scenarioPath;
    return std::string_view(path) == "-"
               ? ReadScenarioStream(stdin, ScenarioDisplayName(path), scenario, error)
               : ReadScenario(path, scenario, error);
}

// Reads the scenario and applies its settings; then refuses, before anything runs, a run whose
// frames would not end and a picture that cannot be made. False with the message to print.
bool PrepareRun(std::string& error) {
    if (!ReadScenarioInput(error)) {
        return false;
    }
    // A run reads four of them; the particle target is the file's particle count, and the two
    // scales apply only to placing by hand.
    ApplyScenarioSettings(scenario);
    if (options.merge) {
        SimulationSettings.MergeOnContact = 1;
    }
    // A run whose frames would not end, or not for many millions, runs only up to --max-frames.
    if (options.maxFrames == 0) {
        std::string tooLong =
            LongRunMessage(SimulationSettings.Duration, SimulationSettings.OutputInterval);
        if (!tooLong.empty()) {
            error = std::string(ScenarioDisplayName(options.scenarioPath)) + ": " + tooLong;
            return false;
        }
    }
    // A picture that cannot be written is found before the run, as far as it can be.
    return options.picturePath == nullptr ||
           (PicturePathUsable(options.picturePath, error) &&
            OpenPictureView(options.viewWidth, options.viewHeight, options.drawMode, error));
}

void LoadScenarioParticles() {
    for (const ScenarioParticle& p : scenario.particles) {
        // A particle that names no picture is drawn as the Red ball.
        int code = p.sprite != 0 ? p.sprite : SPRITE_RED;
        SpriteEntry sprite = options.picturePath != nullptr ? LookupSprite(code) : SpriteEntry{};
        // Merging on contact needs each picture's size, also where nothing is drawn.
        if (options.picturePath == nullptr) {
            sprite.bitmapInfo = EmbeddedPictureSize(code);
        }
        CreateGivenParticleRecord(0, 0, sprite, p.mass, p.vx, p.vy);
    }
}

// The frames go out as CSV, or into the picture's view as the display draws them.
void SetRunHooks() {
    RunHooks.particlesLoaded = PutScenarioPositions;
    if (options.picturePath != nullptr) {
        // The display's clearing and write-back stay as OpenPictureView wired them.
        RunHooks.drawFrame = DrawPictureFrame;
    } else {
        RunHooks.drawFrame = DrawBatchFrame;
        RunHooks.writeBackPositions = PrintEndRows;
        WriteCsvText(csvOutput, "frame,time,index,x,y,z\n");
    }
}

void FreeRun() {
    FreeDisplaySnapshot();
    FreeParticleList();
}

// Runs the prepared scenario on this thread, then tells its end on standard error and writes
// its picture; the program's status.
int RunScenario() {
    // The CSV goes out in csvOutput's blocks, each in one write.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    OpenCsvOutput(csvOutput, stdout);
    LoadScenarioParticles();
    SetRunHooks();
    SimulationThreadStart(nullptr);
    if (!FlushCsvOutput(csvOutput)) {
        FreeRun();
        return OutputFault(csvOutput.error);
    }
    std::fprintf(stderr, "cycles=%lld frames=%lld current_time=%.17g\n", RunCycleCount(),
                 framesDrawn, RunCurrentTime());
    if (options.summary) {
        PrintSummary();
    }
    int status = 0;
    std::string error;
    if (options.picturePath != nullptr && !WritePictureAndClose(options.picturePath, error)) {
        status = Refuse(error);
    }
    // The report on standard error is output too: when it is lost the run has not told its end.
    if (std::ferror(stderr) != 0) {
        status = EXIT_USAGE;
    }
    FreeRun();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    switch (ParseBatchCommandLine(argc, argv, options, error)) {
    case BatchRequest::Help:
        std::printf("%s\n%s", BATCH_USAGE, BATCH_HELP);
        return FinishTextOutput();
    case BatchRequest::Version:
        std::printf("astrelon-batch %s\n", ASTRELON_VERSION);
        return FinishTextOutput();
    case BatchRequest::Usage:
        return Usage(error.c_str());
    case BatchRequest::Run:
        break;
    }
    RegisterProgramResources(); // the pictures' names
    if (!PrepareRun(error)) {
        return Refuse(error);
    }
    return RunScenario();
}
