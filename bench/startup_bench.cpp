// The program as a process against a minimal window of the same toolkit, both started by this
// benchmark: start-up to the first paint and resident memory after it (offscreen platform), and
// processor use while idle and while the Setup dialog is open (on an Xvfb server of its own,
// the dialog opened through the menu's access keys with xdotool). Each child reports its first
// paint by writing one byte to the descriptor named in ASTRELON_FIRST_PAINT_FD.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The descriptor a child reports through: the first-paint byte, or Xvfb its display number.
constexpr int childReportDescriptor = 100;
constexpr int firstPaintTimeoutMs = 20000;
constexpr auto settleTime = std::chrono::milliseconds(500);

std::string xDisplay; // ":N" of the Xvfb server, once started
pid_t xServer = -1;

struct Child {
    pid_t pid = -1;
    int paintPipe = -1; // read end: one byte at the first paint
};

// The environment of this process with the toolkit's platform chosen and the descriptor named.
std::vector<std::string> ChildEnvironment(bool onX) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        for (const char* name :
             {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "ASTRELON_FIRST_PAINT_FD="}) {
            if (text.rfind(name, 0) == 0) {
                text.clear();
            }
        }
        if (!text.empty()) {
            entries.push_back(text);
        }
    }
    entries.push_back(onX ? "DISPLAY=" + xDisplay : "QT_QPA_PLATFORM=offscreen");
    entries.push_back("ASTRELON_FIRST_PAINT_FD=" + std::to_string(childReportDescriptor));
    return entries;
}

// Everything the child needs is made before the fork, so that the child only calls
// async-signal-safe functions before exec.
Child StartChild(const char* program, bool onX) {
    std::vector<std::string> environment = ChildEnvironment(onX);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        dup2(ends[1], childReportDescriptor); // the copy keeps across exec
        execve(program, argv, envp.data());
        _exit(127);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return {};
    }
    return Child{pid, ends[0]};
}

// True once the byte has come; false on the pipe's end without it, or after the timeout.
bool AwaitFirstPaint(const Child& child) {
    pollfd wanted{child.paintPipe, POLLIN, 0};
    int ready;
    while ((ready = poll(&wanted, 1, firstPaintTimeoutMs)) < 0 && errno == EINTR) {
    }
    char byte;
    return ready == 1 && read(child.paintPipe, &byte, 1) == 1;
}

void StopChild(Child& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
    }
    if (child.paintPipe >= 0) {
        close(child.paintPipe);
    }
    child = Child{};
}

// Start-up time: from just before the fork to the first-paint byte, in milliseconds; negative
// when the child never painted.
double StartUpMilliseconds(const char* program) {
    Clock::time_point started = Clock::now();
    Child child = StartChild(program, false);
    bool painted = child.pid > 0 && AwaitFirstPaint(child);
    double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    StopChild(child);
    return painted ? elapsed : -1.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// A "Name:   value kB" line of /proc/PID/status, in kibibytes; negative when absent.
double StatusKibibytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtod(line.c_str() + field.size() + 1, nullptr);
        }
    }
    return -1.0;
}

// The child's processor time so far, every thread, in seconds: the same sum as utime + stime
// of /proc/PID/stat, read from the kernel's process clock at nanoseconds rather than ticks.
double ProcessorSeconds(pid_t pid) {
    clockid_t clock;
    timespec now{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) {
        return -1.0;
    }
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The processor time of the child's first thread, which runs its toolkit and message loop, in
// seconds: the first field of its scheduler statistics, in nanoseconds.
double InterfaceThreadSeconds(pid_t pid) {
    std::ifstream statistics("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                             "/schedstat");
    double nanoseconds = -1.0;
    statistics >> nanoseconds;
    return nanoseconds < 0 ? -1.0 : 1e-9 * nanoseconds;
}

// The program under measurement and its reference, from the build.
const char* const programPath = ASTRELON_PROGRAM;
const char* const minimalPath = ASTRELON_MINIMAL_WINDOW;

void BM_StartUpToFirstPaint(benchmark::State& state) {
    // One untimed start of each first, so that both come from the page cache.
    if (StartUpMilliseconds(programPath) < 0 || StartUpMilliseconds(minimalPath) < 0) {
        state.SkipWithError("a child did not report its first paint");
        return;
    }
    std::vector<double> program;
    std::vector<double> minimal;
    for (auto _ : state) {
        // Alternating which goes first, so that neither always follows the other's exit.
        bool programFirst = program.size() % 2 == 0;
        double first = StartUpMilliseconds(programFirst ? programPath : minimalPath);
        double second = StartUpMilliseconds(programFirst ? minimalPath : programPath);
        if (first < 0 || second < 0) {
            state.SkipWithError("a child did not report its first paint");
            return;
        }
        program.push_back(programFirst ? first : second);
        minimal.push_back(programFirst ? second : first);
        state.SetIterationTime(program.back() / 1000.0);
    }
    double programMs = Median(program);
    double minimalMs = Median(minimal);
    state.counters["astrelon_ms"] = programMs;
    state.counters["minimal_ms"] = minimalMs;
    state.counters["ratio"] = programMs / minimalMs;
}
BENCHMARK(BM_StartUpToFirstPaint)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both children started together, read once they have painted and settled.
void BM_ResidentMemory(benchmark::State& state) {
    std::vector<double> programRss, minimalRss, programPeak, minimalPeak;
    for (auto _ : state) {
        Child program = StartChild(programPath, false);
        Child minimal = StartChild(minimalPath, false);
        bool painted = program.pid > 0 && minimal.pid > 0 && AwaitFirstPaint(program) &&
                       AwaitFirstPaint(minimal);
        if (painted) {
            std::this_thread::sleep_for(settleTime);
            programRss.push_back(StatusKibibytes(program.pid, "VmRSS"));
            minimalRss.push_back(StatusKibibytes(minimal.pid, "VmRSS"));
            programPeak.push_back(StatusKibibytes(program.pid, "VmHWM"));
            minimalPeak.push_back(StatusKibibytes(minimal.pid, "VmHWM"));
        }
        StopChild(program);
        StopChild(minimal);
        if (!painted) {
            state.SkipWithError("a child did not report its first paint");
            return;
        }
    }
    double mib = 1.0 / 1024.0;
    state.counters["astrelon_rss_MiB"] = Median(programRss) * mib;
    state.counters["minimal_rss_MiB"] = Median(minimalRss) * mib;
    state.counters["rss_ratio"] = Median(programRss) / Median(minimalRss);
    state.counters["astrelon_hwm_MiB"] = Median(programPeak) * mib;
    state.counters["minimal_hwm_MiB"] = Median(minimalPeak) * mib;
    state.counters["hwm_ratio"] = Median(programPeak) / Median(minimalPeak);
}
BENCHMARK(BM_ResidentMemory)->Iterations(9)->Unit(benchmark::kMillisecond);

// An Xvfb server of this process, started at the first need; its number comes through a pipe.
bool EnsureXServer() {
    if (xServer > 0) {
        return true;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    std::string descriptor = std::to_string(childReportDescriptor);
    std::vector<const char*> argv = {"Xvfb",      "-displayfd", descriptor.c_str(),
                                     "-screen",   "0",          "1024x768x24",
                                     "-nolisten", "tcp",        nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        dup2(ends[1], childReportDescriptor);
        execvp("Xvfb", const_cast<char**>(argv.data()));
        _exit(127);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return false;
    }
    std::string number;
    char c;
    pollfd wanted{ends[0], POLLIN, 0};
    while (poll(&wanted, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ends[0]);
    if (number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    xServer = pid;
    xDisplay = ":" + number;
    return true;
}

void StopXServer() {
    if (xServer > 0) {
        kill(xServer, SIGTERM);
        waitpid(xServer, nullptr, 0);
        xServer = -1;
    }
}

// xdotool on our server; its first line of output.
std::string XTool(const std::string& arguments) {
    std::string command = "DISPLAY=" + xDisplay + " xdotool " + arguments + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) {
        return {};
    }
    char line[256] = {};
    if (std::fgets(line, sizeof line, output) == nullptr) {
        line[0] = '\0';
    }
    pclose(output);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The first window whose title is exactly TITLE, waiting up to five seconds for it.
std::string AwaitWindow(const std::string& title) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::string window = XTool("search --onlyvisible --name '^" + title + "$'");
        if (!window.empty()) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

// "Configure" "Setup" through the access keys, the pointer over the window for the focus.
bool OpenSetupDialog() {
    std::string window = AwaitWindow("Astrelon");
    if (window.empty()) {
        return false;
    }
    XTool("mousemove --window " + window + " 400 300");
    XTool("key alt+c");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    XTool("key s");
    return !AwaitWindow("Setup").empty();
}

constexpr auto processorWindow = std::chrono::seconds(4);

// Argument 0: the program idle, waiting for placements; 1: the Setup dialog open. The minimal
// window runs beside it over the same seconds.
void BM_ProcessorWhileIdle(benchmark::State& state) {
    bool dialog = state.range(0) != 0;
    if (!EnsureXServer()) {
        state.SkipWithError("no Xvfb server (the set-up step installs xvfb)");
        return;
    }
    std::vector<double> programShare, interfaceShare, minimalShare;
    for (auto _ : state) {
        Child program = StartChild(programPath, true);
        Child minimal = StartChild(minimalPath, true);
        bool ready = program.pid > 0 && minimal.pid > 0 && AwaitFirstPaint(program) &&
                     AwaitFirstPaint(minimal);
        const char* failure = ready ? nullptr : "a child did not report its first paint";
        if (ready && dialog && !OpenSetupDialog()) {
            failure = "the Setup dialog did not open (xdotool missing?)";
        }
        if (failure == nullptr) {
            std::this_thread::sleep_for(settleTime);
            double programBefore = ProcessorSeconds(program.pid);
            double interfaceBefore = InterfaceThreadSeconds(program.pid);
            double minimalBefore = ProcessorSeconds(minimal.pid);
            Clock::time_point from = Clock::now();
            std::this_thread::sleep_for(processorWindow);
            double programAfter = ProcessorSeconds(program.pid);
            double interfaceAfter = InterfaceThreadSeconds(program.pid);
            double minimalAfter = ProcessorSeconds(minimal.pid);
            double wall = std::chrono::duration<double>(Clock::now() - from).count();
            if (std::min({programBefore, interfaceBefore, minimalBefore, programAfter,
                          interfaceAfter, minimalAfter}) < 0) {
                failure = "cannot read a child's processor time";
            }
            programShare.push_back((programAfter - programBefore) / wall);
            interfaceShare.push_back((interfaceAfter - interfaceBefore) / wall);
            minimalShare.push_back((minimalAfter - minimalBefore) / wall);
        }
        StopChild(program);
        StopChild(minimal);
        if (failure != nullptr) {
            state.SkipWithError(failure);
            return;
        }
    }
    // Shares of one core, in thousandths.
    double programUse = Median(programShare);
    double minimalUse = Median(minimalShare);
    state.counters["astrelon_core_permille"] = 1000.0 * programUse;
    state.counters["interface_thread_permille"] = 1000.0 * Median(interfaceShare);
    state.counters["minimal_core_permille"] = 1000.0 * minimalUse;
    state.counters["excess_permille"] = 1000.0 * (programUse - minimalUse);
    // An idle toolkit can take no processor time at all: the ratio is left out then.
    if (minimalUse > 0) {
        state.counters["ratio"] = programUse / minimalUse;
    }
}
BENCHMARK(BM_ProcessorWhileIdle)
    ->ArgName("setup_dialog")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    StopXServer();
    benchmark::Shutdown();
    return 0;
}
