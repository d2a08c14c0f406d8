// A soak of the whole program: started in-process the way it starts, then driven through its
// message layer by a seeded random sequence of what a user can do, and checked after every step.
// ASTRELON_SOAK_SEED replays a sequence (random by default, always printed); ASTRELON_SOAK_SECONDS
// sets the length (180 s by default).
//
// The program runs its own message loop on this thread. A driver thread picks each step and
// hands it to the interface thread through a hidden window of its own, then measures how fast
// the interface thread answers messages while no command is executing; a guard thread ends the
// process with the seed and the last steps if the interface thread stops answering altogether.
#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "model/scenario_file.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/setup_fields.h"
#include "shell/toolbar.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A message sent while no command is executing must be answered within this.
constexpr auto ANSWER_BOUND = 1200ms;
// What Terminate may spend by design: 100 ms, then another 1000 ms, before a forced end.
constexpr auto TERMINATE_WAITS = 1100ms;
// A step or a message still unanswered after this has hung the program: the guard ends it.
constexpr auto HANG_LIMIT = 60s;
// Threads beyond those running once the program is up (a simulation thread that is ending while
// the next starts is the most a sound program shows).
constexpr int THREAD_SLACK = 3;

// Messages of the driver's hidden window, handled on the interface thread.
constexpr UINT SOAK_READY = WM_USER + 70;     // the main window once the program is up, else 0
constexpr UINT SOAK_STEP = WM_USER + 71;      // lParam: the Step to carry out
constexpr UINT ANSWER_WARNING = WM_USER + 72; // presses OK in a warning box, if one is open
constexpr UINT FILL_SETUP = WM_USER + 73;     // lParam: the Step whose texts the dialog takes
constexpr UINT ANSWER_FILES = WM_USER + 74;   // lParam: the Step whose file dialog is open

enum class Act {
    Press,
    RightClick,
    PickChoice,
    BoxKey,
    Setup,
    Command,
    Resize,
    Repaint,
    Pause,
    Key,   // a key of the main window: Backspace, Ctrl+Z, Home
    Wheel, // the wheel turned over the view
    File,  // Open Scenario, Save Scenario or Save Picture through the file dialog
};
// Where a press in the view ends: Vector mode turns it into a drag.
enum class Release { InView, OutsideView, OnToolbar, Never };
enum class CloseSetup { EnterKey, OkCommand, EscapeKey };

constexpr int SETUP_FIELDS = SETUP_FIELD_COUNT;

struct Step {
    Act act = Act::Pause;
    // Positions as fractions of the view's client size; outside [0, 1) lies outside the view.
    double x = 0, y = 0;
    std::vector<std::array<double, 2>> moves;
    WPARAM moveKeys = MK_LBUTTON;
    Release release = Release::InView;
    int box = 0;  // PickChoice, BoxKey: 0 sprite, 1 mass, 2 placement, 3 draw mode
    int item = 0; // PickChoice: the item index, -1 for none
    WPARAM key = 0;
    std::array<std::string, SETUP_FIELDS> texts;
    std::array<bool, SETUP_FIELDS> typed{};
    CloseSetup close = CloseSetup::EnterKey;
    int command = 0;
    int width = 0, height = 0;
    int pauseMs = 0;
    int wheel = 0;           // Wheel: the turn, in multiples of WHEEL_DELTA
    std::string fileName;    // File: the name typed in the scratch folder
    bool cancelFile = false; // File: Esc in the file dialog

    // Filled on the interface thread.
    int fronts = 0; // File: the dialogs and boxes answered

    std::string failure;
    Clock::duration commandTime{};
    bool warned = false;

    std::string Describe() const;
};

std::string CommandName(int command) {
    switch (command) {
    case CMD_SUSPEND:
        return "Suspend";
    case CMD_RESUME:
        return "Resume";
    case CMD_INCREASE_PRIORITY:
        return "Increase Priority";
    case CMD_DECREASE_PRIORITY:
        return "Decrease Priority";
    case CMD_TERMINATE:
        return "Terminate";
    case CMD_CREATE:
        return "Create";
    case CMD_SPEED_FASTEST:
        return "As Fast as Possible";
    case CMD_SPEED_1024:
        return "1024 frames/s";
    case CMD_SPEED_128:
        return "128 frames/s";
    case CMD_SPEED_32:
        return "32 frames/s";
    case CMD_FIT_ALL:
        return "Fit All";
    case CMD_OPEN_SCENARIO:
        return "Open Scenario";
    case CMD_SAVE_SCENARIO:
        return "Save Scenario";
    case CMD_SAVE_PICTURE:
        return "Save Picture";
    default:
        return "command " + std::to_string(command);
    }
}

std::string Step::Describe() const {
    std::ostringstream out;
    const char* boxes[] = {"sprite", "mass", "placement", "draw mode"};
    switch (act) {
    case Act::Press: {
        const char* ends[] = {"in the view", "outside the view", "on the toolbar", "never"};
        out << "press at (" << x << ", " << y << "), " << moves.size() << " moves"
            << (moveKeys != MK_LBUTTON ? " with Shift" : "") << ", released "
            << ends[static_cast<int>(release)];
        break;
    }
    case Act::RightClick:
        out << "right click at (" << x << ", " << y << ")";
        break;
    case Act::PickChoice:
        out << "pick item " << item << " in the " << boxes[box] << " box";
        break;
    case Act::BoxKey:
        out << "key " << key << " in the " << boxes[box] << " box";
        break;
    case Act::Setup: {
        const char* closes[] = {"Enter", "OK", "Esc"};
        out << "Setup";
        for (int k = 0; k < SETUP_FIELDS; ++k) {
            out << (k == 0 ? " [" : ", ");
            if (typed[static_cast<std::size_t>(k)]) {
                out << '"' << texts[static_cast<std::size_t>(k)] << '"';
            } else {
                out << "-";
            }
        }
        out << "] closed with " << closes[static_cast<int>(close)];
        break;
    }
    case Act::Command:
        out << CommandName(command);
        break;
    case Act::Resize:
        out << "resize to " << width << " x " << height;
        break;
    case Act::Repaint:
        out << "repaint the view";
        break;
    case Act::Pause:
        out << "pause " << pauseMs << " ms";
        break;
    case Act::Key:
        out << (key == VK_BACK ? "Backspace"
                : key == 'Z'   ? "Ctrl+Z"
                               : "Home")
            << " in the main window";
        break;
    case Act::Wheel:
        out << "wheel " << wheel << " notches at (" << x << ", " << y << ")";
        break;
    case Act::File:
        out << CommandName(command) << ", "
            << (cancelFile ? "cancelled" : "file \"" + fileName + "\"");
        break;
    }
    return out.str();
}

// ---- What a user does, chosen on the driver thread ----

// Texts the Setup fields take apart from sane ones.
const char* const HostileTexts[] = {"",   "  ", "nan", "inf",    "-inf",    "1e308",
                                    "-0", "0",  "-5",  "1e-320", "99999999"};
// Sane values per field, in the dialog's order: few particles and short durations, so that runs
// also end by themselves.
const std::vector<std::string> SaneTexts[SETUP_FIELDS] = {
    {"1", "2", "3", "4", "5"},           // Number of particles
    {"0.05", "1", "4", "20"},            // Accuracy (the softening term)
    {"0.01", "0.02", "0.005"},           // Softening parameter (the step factor)
    {"0.001", "0.002", "0.005", "0.01"}, // Time step
    {"0.02", "0.05", "0.1", "0.3"},      // Duration of Simulation
    {"1e+06", "1e5", "3e6"},             // Mass Scale Factor
    {"10", "1", "0", "-4", "30"},        // Speed Scale Factor
};

class StepChooser {
  public:
    explicit StepChooser(std::uint64_t seed) : rng_(seed) {}

    Step Next() {
        // Weights: placements most, so that runs fill up and start.
        static const int weights[] = {36, 5, 10, 3, 7, 25, 4, 3, 4, 8, 5, 4};
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        Step step;
        step.act = static_cast<Act>(pick(rng_));
        switch (step.act) {
        case Act::Press:
            ChoosePress(step);
            break;
        case Act::RightClick:
            step.x = Uniform(0, 1);
            step.y = Uniform(0, 0.85);
            break;
        case Act::PickChoice: {
            static const int items[] = {13, 3, 2, 2};
            step.box = Below(4);
            step.item = Below(items[step.box] + 1) - 1;
            break;
        }
        case Act::BoxKey: {
            static const WPARAM keys[] = {VK_ESCAPE, VK_RETURN, VK_TAB};
            step.box = Below(4);
            step.key = keys[Below(3)];
            break;
        }
        case Act::Setup:
            ChooseSetup(step, 0.12);
            break;
        case Act::Command: {
            static const int commands[] = {
                CMD_SUSPEND,           CMD_RESUME,     CMD_INCREASE_PRIORITY,
                CMD_DECREASE_PRIORITY, CMD_TERMINATE,  CMD_CREATE,
                CMD_SPEED_FASTEST,     CMD_SPEED_1024, CMD_SPEED_128,
                CMD_SPEED_32,          CMD_FIT_ALL};
            static const int commandWeights[] = {4, 5, 3, 3, 4, 7, 2, 1, 1, 1, 2};
            std::discrete_distribution<int> which(std::begin(commandWeights),
                                                  std::end(commandWeights));
            step.command = commands[which(rng_)];
            break;
        }
        case Act::Resize:
            if (Below(8) == 0) {
                step.width = 1 + Below(80);
                step.height = 1 + Below(80);
            } else {
                step.width = 200 + Below(800);
                step.height = 150 + Below(650);
            }
            break;
        case Act::Repaint:
            break;
        case Act::Pause:
            step.pauseMs = 50 + Below(950);
            break;
        case Act::Key: {
            static const WPARAM keys[] = {VK_BACK, 'Z', VK_HOME};
            step.key = keys[Below(3)];
            break;
        }
        case Act::Wheel:
            step.x = Uniform(0, 1);
            step.y = Uniform(0, 0.85);
            step.wheel = Below(2) == 0 ? -(1 + Below(3)) : 1 + Below(3);
            break;
        case Act::File:
            ChooseFile(step);
            break;
        }
        return step;
    }

    // Sane values in every field: the first step, so that runs are short from the start.
    Step SaneSetup() {
        Step step;
        step.act = Act::Setup;
        ChooseSetup(step, 0.0);
        for (bool& typed : step.typed) {
            typed = true;
        }
        step.close = CloseSetup::EnterKey;
        return step;
    }

  private:
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void ChoosePress(Step& step) {
        step.x = Uniform(0, 1);
        step.y = Uniform(0, 0.85);
        int moves = Below(5);
        for (int k = 0; k < moves; ++k) {
            // A drag may leave the view and come back.
            step.moves.push_back({Uniform(-0.3, 1.3), Uniform(-0.3, 1.3)});
        }
        step.moveKeys = Chance(0.1) ? MK_LBUTTON | MK_SHIFT : MK_LBUTTON;
        static const int releaseWeights[] = {70, 12, 10, 8};
        std::discrete_distribution<int> release(std::begin(releaseWeights),
                                                std::end(releaseWeights));
        step.release = static_cast<Release>(release(rng_));
    }

    // Saves take new names; Open takes a file written earlier, a saved one or one of the
    // scratch folder's own (a sound scenario, a faulty one, one with a target of 0).
    void ChooseFile(Step& step) {
        static const int commands[] = {CMD_OPEN_SCENARIO, CMD_SAVE_SCENARIO, CMD_SAVE_PICTURE};
        step.command = commands[Below(3)];
        step.cancelFile = Chance(0.1);
        if (step.command == CMD_OPEN_SCENARIO) {
            if (!saved_.empty() && Chance(0.5)) {
                step.fileName =
                    saved_[static_cast<std::size_t>(Below(static_cast<int>(saved_.size())))];
            } else {
                static const char* const own[] = {"sound.scn", "faulty.scn", "no-target.scn"};
                step.fileName = own[Below(3)];
            }
        } else {
            bool scenario = step.command == CMD_SAVE_SCENARIO;
            step.fileName = (scenario ? "saved-" : "view-") + std::to_string(++saves_) +
                            (scenario ? ".scn" : ".png");
            if (scenario && !step.cancelFile) {
                saved_.push_back(step.fileName);
            }
        }
    }

    void ChooseSetup(Step& step, double hostileChance) {
        for (int k = 0; k < SETUP_FIELDS; ++k) {
            auto index = static_cast<std::size_t>(k);
            step.typed[index] = Chance(0.8);
            if (Chance(hostileChance)) {
                step.texts[index] = HostileTexts[Below(std::size(HostileTexts))];
            } else {
                const std::vector<std::string>& sane = SaneTexts[k];
                step.texts[index] =
                    sane[static_cast<std::size_t>(Below(static_cast<int>(sane.size())))];
            }
        }
        static const int closeWeights[] = {6, 3, 1};
        std::discrete_distribution<int> close(std::begin(closeWeights), std::end(closeWeights));
        step.close = static_cast<CloseSetup>(close(rng_));
    }

    std::mt19937_64 rng_;
    std::vector<std::string> saved_; // the scenarios a step may have saved, by name
    int saves_ = 0;
};

// The scratch folder of the session's files, with the scenarios that Open may take from the
// start: short runs, so that they end by themselves too.
std::string ScratchFolder() {
    static std::string folder = [] {
        std::string path = ::testing::TempDir() + "soak_files_XXXXXX";
        if (mkdtemp(path.data()) == nullptr) {
            return std::string();
        }
        auto write = [&path](const char* name, const char* text) {
            if (std::FILE* file = std::fopen((path + "/" + name).c_str(), "w")) {
                std::fputs(text, file);
                std::fclose(file);
            }
        };
        write("sound.scn", "set Duration 0.2\nset OutputInterval 0.002\n"
                           "particle 60 40 0 0 1e6 Yellow\nparticle 120 70 10 -20 1e3 Cyan\n"
                           "particle 30 90 0 5 1e3 Bitmap2\n");
        write("faulty.scn", "set Duration 0.2\nparticle 60 40 0 0\n");
        write("no-target.scn", "set ParticleTarget 0\nset Duration 0.1\n"
                               "particle 50 50 0 0 1e6 Red\nparticle 80 60 0 0 1e6 Green\n");
        return path;
    }();
    return folder;
}

// ---- The interface thread's side ----

struct SessionRecord {
    int allocatedBeforePlacing = 0; // AllocCount once the program is up
    Step* current = nullptr;        // the step being carried out
    Step* fileStep = nullptr;       // the File step whose command is executing
    HANDLE runCounted = nullptr;    // the thread whose run was last counted as started
    HANDLE endCounted = nullptr;    // the thread whose run was last counted as ended by itself
    int setupRetries = 0;
    // What the session did, for the closing report.
    long steps = 0, placements = 0, runsStarted = 0, runsEnded = 0, terminates = 0, creates = 0,
         setups = 0, warnings = 0, resizes = 0, files = 0;
};
SessionRecord Session;

HWND View() {
    return SimulationViewHandle;
}

POINT ViewPoint(double fx, double fy) {
    RECT client{};
    GetClientRect(View(), &client);
    return POINT{static_cast<LONG>(fx * client.right), static_cast<LONG>(fy * client.bottom)};
}

// A point outside the view's client area, beside one of its edges.
POINT OutsideViewPoint(double fx) {
    RECT client{};
    GetClientRect(View(), &client);
    return fx < 0.5 ? POINT{-40, static_cast<LONG>(fx * client.bottom)}
                    : POINT{client.right + 60, client.bottom + 30};
}

void Press(const Step& step) {
    POINT at = ViewPoint(step.x, step.y);
    SimulateMouseInput(View(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    PumpPendingMessages();
    for (const auto& move : step.moves) {
        POINT to = ViewPoint(move[0], move[1]);
        SimulateMouseInput(View(), WM_MOUSEMOVE, to.x, to.y, step.moveKeys);
        at = to;
    }
    switch (step.release) {
    case Release::InView:
        SimulateMouseInput(View(), WM_LBUTTONUP, at.x, at.y, 0);
        break;
    case Release::OutsideView: {
        POINT outside = OutsideViewPoint(step.x);
        SimulateMouseInput(View(), WM_MOUSEMOVE, outside.x, outside.y, step.moveKeys);
        SimulateMouseInput(View(), WM_LBUTTONUP, outside.x, outside.y, 0);
        break;
    }
    case Release::OnToolbar:
        SimulateMouseInput(ShellWindows.toolbar, WM_LBUTTONUP, 12, 6, 0);
        break;
    case Release::Never:
        break;
    }
}

HWND ToolbarBox(int box) {
    const ToolbarStateRecord& t = ToolbarState;
    HWND boxes[] = {t.SpriteBox, t.MassBox, t.PlacementBox, t.DrawModeBox};
    return boxes[box];
}

HWND ToolbarField(int box) {
    const ToolbarStateRecord& t = ToolbarState;
    HWND fields[] = {t.SpriteField, t.MassField, t.PlacementField, t.DrawModeField};
    return fields[box];
}

void PressKey(HWND window, WPARAM key) {
    char character = key == VK_RETURN ? '\r' : key == VK_ESCAPE ? '\x1b' : '\t';
    SimulateKeyInput(window, WM_KEYDOWN, key, character, false, false);
    SimulateKeyInput(window, WM_KEYUP, key, 0, false, false);
}

HWND soakWindow = nullptr;

// Inside the Setup dialog's modal loop, where the focus is on its OK button: types the step's
// texts and closes the dialog. Looked for again with the next message while it is not there.
void FillSetupDialog(Step& step) {
    HWND focus = GetFocus();
    HWND dialog = focus != nullptr ? GetParent(focus) : nullptr;
    if (dialog == nullptr || GetDlgItem(dialog, SetupFields[0].controlId) == nullptr) {
        if (++Session.setupRetries < 200) {
            PostMessageA(soakWindow, FILL_SETUP, 0, reinterpret_cast<LPARAM>(&step));
        } else {
            step.failure = "the Setup dialog did not open";
            SimulateKeyToFront(VK_ESCAPE, '\x1b');
        }
        return;
    }
    for (int k = 0; k < SETUP_FIELDS; ++k) {
        auto index = static_cast<std::size_t>(k);
        if (step.typed[index]) {
            SetDlgItemTextA(dialog, SetupFields[k].controlId, step.texts[index].c_str());
        }
    }
    switch (step.close) {
    case CloseSetup::EnterKey:
        SimulateKeyToFront(VK_RETURN, '\r');
        break;
    case CloseSetup::OkCommand:
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        break;
    case CloseSetup::EscapeKey:
        SimulateKeyToFront(VK_ESCAPE, '\x1b');
        break;
    }
}

void RunCommand(Step& step) {
    // Dispatched by a warning box's own loop if the command opens one; otherwise by the pump
    // after the command, finding nothing in front.
    PostMessageA(soakWindow, ANSWER_WARNING, 0, 0);
    Clock::time_point start = Clock::now();
    SendMessageA(ShellWindows.mainWindow, WM_COMMAND, static_cast<WPARAM>(step.command), 0);
    step.commandTime = Clock::now() - start;
    if (step.command == CMD_TERMINATE) {
        ++Session.terminates;
    } else if (step.command == CMD_CREATE && !step.warned) {
        ++Session.creates;
    }
}

void PressMainWindowKey(WPARAM key) {
    bool control = key == 'Z';
    char character = key == VK_BACK ? '\b' : control ? '\x1a' : 0;
    SimulateKeyInput(ShellWindows.mainWindow, WM_KEYDOWN, key, character, false, control);
    SimulateKeyInput(ShellWindows.mainWindow, WM_KEYUP, key, 0, false, control);
}

// The File command; its dialogs and boxes are answered by ANSWER_FILES from within their loops.
void RunFileCommand(Step& step) {
    Session.fileStep = &step;
    PostMessageA(soakWindow, ANSWER_FILES, 0, reinterpret_cast<LPARAM>(&step));
    SendMessageA(ShellWindows.mainWindow, WM_COMMAND, static_cast<WPARAM>(step.command), 0);
    Session.fileStep = nullptr;
    ++Session.files;
}

// In front while the File command executes: the file dialog first, where the path is typed (or
// Esc pressed), then Enter in each box that follows; Esc once a step has answered too many, so
// that a dialog that keeps coming back is left.
void AnswerFileFront(Step& step) {
    if (Session.fileStep != &step) {
        return; // the command is over
    }
    if (SimulateTextToFront("")) {
        ++step.fronts;
        if (step.cancelFile || step.fronts > 8) {
            SimulateKeyToFront(VK_ESCAPE, '\x1b');
        } else {
            if (step.fronts == 1) {
                SimulateTextToFront((ScratchFolder() + "/" + step.fileName).c_str());
            }
            SimulateKeyToFront(VK_RETURN, '\r');
        }
    }
    PostMessageA(soakWindow, ANSWER_FILES, 0, reinterpret_cast<LPARAM>(&step));
}

void CarryOut(Step& step) {
    switch (step.act) {
    case Act::Press: {
        int placedBefore = SimulationSettings.PlacedCount;
        Press(step);
        PumpPendingMessages();
        Session.placements += SimulationSettings.PlacedCount > placedBefore ? 1 : 0;
        break;
    }
    case Act::RightClick: {
        POINT at = ViewPoint(step.x, step.y);
        SimulateMouseInput(View(), WM_RBUTTONDOWN, at.x, at.y, MK_RBUTTON);
        SimulateMouseInput(View(), WM_RBUTTONUP, at.x, at.y, 0);
        break;
    }
    case Act::PickChoice:
        SendMessageA(ToolbarBox(step.box), CB_SETCURSEL, static_cast<WPARAM>(step.item), 0);
        break;
    case Act::BoxKey:
        SetFocus(ToolbarField(step.box));
        PressKey(ToolbarField(step.box), step.key);
        break;
    case Act::Setup:
        Session.setupRetries = 0;
        PostMessageA(soakWindow, FILL_SETUP, 0, reinterpret_cast<LPARAM>(&step));
        SendMessageA(ShellWindows.mainWindow, WM_COMMAND, CMD_SETUP, 0);
        ++Session.setups;
        break;
    case Act::Command:
        RunCommand(step);
        break;
    case Act::Resize:
        SimulateUserResize(ShellWindows.mainWindow, step.width, step.height);
        ++Session.resizes;
        break;
    case Act::Repaint:
        InvalidateRect(View(), nullptr, TRUE);
        break;
    case Act::Pause:
        break;
    case Act::Key:
        PressMainWindowKey(step.key);
        break;
    case Act::Wheel: {
        POINT at = ViewPoint(step.x, step.y);
        SimulateMouseWheel(View(), at.x, at.y, step.wheel * WHEEL_DELTA, 0);
        break;
    }
    case Act::File:
        RunFileCommand(step);
        break;
    }
    PumpPendingMessages();
}

DWORD ExitCodeOf(HANDLE thread) {
    DWORD code = 0;
    return GetExitCodeThread(thread, &code) ? code : STILL_ACTIVE;
}

// Pixels of the view's client area that are not black (those clipped away are not counted).
long LitViewPixels() {
    RECT client{};
    GetClientRect(View(), &client);
    HDC context = GetDC(View());
    long lit = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            COLORREF pixel = GetPixel(context, x, y);
            lit += pixel != CLR_INVALID && pixel != RGB(0, 0, 0) ? 1 : 0;
        }
    }
    ReleaseDC(View(), context);
    return lit;
}

void Fail(Step& step, const std::string& what) {
    if (step.failure.empty()) {
        step.failure = what;
    }
}

// The scratch folder holds only the files the session named: a save leaves no temporary behind,
// and what a save wrote is whole.
void CheckFiles(Step& step) {
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder())) {
        std::string name = entry.path().filename().string();
        bool own = name == "sound.scn" || name == "faulty.scn" || name == "no-target.scn" ||
                   name.rfind("saved-", 0) == 0 || name.rfind("view-", 0) == 0;
        if (!own) {
            Fail(step, "the scratch folder holds \"" + name + "\", which no step named");
        }
    }
    if (step.cancelFile || step.command == CMD_OPEN_SCENARIO) {
        return;
    }
    std::string path = ScratchFolder() + "/" + step.fileName;
    if (!std::filesystem::exists(path)) {
        return; // nothing to save, or a refusal the box told
    }
    if (step.command == CMD_SAVE_SCENARIO) {
        Scenario scenario;
        std::string error;
        if (!ReadScenario(path, scenario, error)) {
            Fail(step, "the saved scenario does not read back: " + error);
        }
    } else {
        char signature[8] = {};
        std::FILE* file = std::fopen(path.c_str(), "rb");
        bool png = file != nullptr && std::fread(signature, 1, 8, file) == 8 &&
                   std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0;
        if (file != nullptr) {
            std::fclose(file);
        }
        if (!png) {
            Fail(step, "the saved picture is not a PNG file");
        }
    }
}

// What must hold after every step, and after a Terminate in particular.
void CheckAfter(Step& step) {
    const SimulationSettingsRecord& s = SimulationSettings;
    HANDLE thread = SimulationThreadHandle;
    if (thread != nullptr && s.SnapshotValid != 0 && thread != Session.runCounted) {
        Session.runCounted = thread;
        ++Session.runsStarted;
    }
    if (thread != nullptr && thread == Session.runCounted && thread != Session.endCounted &&
        ExitCodeOf(thread) != STILL_ACTIVE) {
        Session.endCounted = thread;
        ++Session.runsEnded;
    }
    if (step.act == Act::File) {
        CheckFiles(step);
    }
    bool terminated = step.act == Act::Command && step.command == CMD_TERMINATE;
    if (terminated && thread != nullptr) {
        Fail(step, "a simulation thread still exists after Terminate");
    }
    if (thread == nullptr) {
        // Nothing of a run may be held while no thread exists.
        if (s.AllocCount != Session.allocatedBeforePlacing) {
            Fail(step, "AllocCount is " + std::to_string(s.AllocCount) + " without a thread, " +
                           std::to_string(Session.allocatedBeforePlacing) + " before placing");
        }
        if (s.SnapshotValid != 0) {
            Fail(step, "SnapshotValid is set without a thread");
        }
        if (s.PlacedCount != 0) {
            Fail(step, "PlacedCount is " + std::to_string(s.PlacedCount) + " without a thread");
        }
    }
    if (terminated) {
        if (long lit = LitViewPixels(); lit != 0) {
            Fail(step, std::to_string(lit) + " view pixels are not black after Terminate");
        }
    }
}

LRESULT SoakProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case SOAK_READY:
        if (ShellWindows.toolbar == nullptr || !IsWindowVisible(ShellWindows.mainWindow)) {
            return 0;
        }
        Session.allocatedBeforePlacing = SimulationSettings.AllocCount;
        return reinterpret_cast<LRESULT>(ShellWindows.mainWindow);
    case SOAK_STEP: {
        Step& step = *reinterpret_cast<Step*>(lParam);
        Session.current = &step;
        CarryOut(step);
        CheckAfter(step);
        Session.current = nullptr;
        ++Session.steps;
        return 0;
    }
    case ANSWER_WARNING:
        if (SimulateKeyToFront(VK_RETURN, '\r') && Session.current != nullptr) {
            Session.current->warned = true;
            ++Session.warnings;
        }
        return 0;
    case FILL_SETUP:
        FillSetupDialog(*reinterpret_cast<Step*>(lParam));
        return 0;
    case ANSWER_FILES:
        AnswerFileFront(*reinterpret_cast<Step*>(lParam));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// ---- The driver's side ----

// The process's threads, apart from the toolkit's pool of workers (named "Thread (pooled)"),
// which it starts on its own and caps at the number of processors.
struct ThreadCount {
    int own = 0;
    int pooled = 0;
};

ThreadCount ThreadsOfProcess() {
    ThreadCount count;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        char name[64] = "";
        if (std::FILE* file = std::fopen((task.path() / "comm").c_str(), "r")) {
            if (std::fgets(name, sizeof name, file) == nullptr) {
                name[0] = 0;
            }
            std::fclose(file);
        }
        ++(std::string(name) == "Thread (pooled)\n" ? count.pooled : count.own);
    }
    return count;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The last steps, for a report that lets a failure be replayed.
class History {
  public:
    void Add(long number, const std::string& what) {
        std::lock_guard<std::mutex> guard(lock_);
        lines_.push_back("  step " + std::to_string(number) + ": " + what);
        if (lines_.size() > 15) {
            lines_.pop_front();
        }
    }
    std::string Text() {
        std::lock_guard<std::mutex> guard(lock_);
        std::string text;
        for (const std::string& line : lines_) {
            text += line + "\n";
        }
        return text;
    }

  private:
    std::mutex lock_;
    std::deque<std::string> lines_;
};

struct SoakRun {
    std::uint64_t seed = 0;
    double seconds = 180;
    History history;
    std::string failure; // the report of the first failure
    std::atomic<long> stepNumber{0};
    // Nanoseconds of the clock at which the driver started waiting for the interface thread;
    // 0 while it is not waiting.
    std::atomic<long long> waitingSince{0};
    std::atomic<bool> finished{false};
    long probes = 0;
    Clock::duration slowestAnswer{};
    Clock::duration slowestTerminate{};
    int threadsAtStart = 0, mostThreads = 0;

    std::string Report(const std::string& what) {
        std::ostringstream out;
        out << "soak: FAILED at step " << stepNumber.load() << " (seed " << seed
            << "; replay with ASTRELON_SOAK_SEED=" << seed << "): " << what << "\nlast steps:\n"
            << history.Text();
        return out.str();
    }
};

long long Now() {
    return Clock::now().time_since_epoch().count();
}

// A message to the interface thread from the driver, watched by the guard.
LRESULT SendWatched(SoakRun& run, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    run.waitingSince = Now();
    LRESULT result = SendMessageA(window, message, wParam, lParam);
    run.waitingSince = 0;
    return result;
}

// Answers to a harmless message, timed, for the given time (at least one).
bool ProbeAnswers(SoakRun& run, HWND mainWindow, Clock::duration dwell) {
    Clock::time_point end = Clock::now() + dwell;
    do {
        Clock::time_point sent = Clock::now();
        SendWatched(run, mainWindow, WM_NULL, 0, 0);
        Clock::duration answer = Clock::now() - sent;
        ++run.probes;
        run.slowestAnswer = std::max(run.slowestAnswer, answer);
        if (answer > ANSWER_BOUND) {
            run.failure =
                run.Report("the interface thread took " + std::to_string(Seconds(answer)) +
                           " s to answer a message with no command executing");
            return false;
        }
        std::this_thread::sleep_for(5ms);
    } while (Clock::now() < end);
    return true;
}

// What a step may take by design when it opens nothing modal.
std::string CheckStepTime(const Step& step) {
    if (step.act != Act::Command || step.warned) {
        return "";
    }
    Clock::duration allowed =
        step.command == CMD_TERMINATE ? TERMINATE_WAITS + ANSWER_BOUND : ANSWER_BOUND;
    if (step.commandTime > allowed) {
        return CommandName(step.command) + " took " + std::to_string(Seconds(step.commandTime)) +
               " s";
    }
    return "";
}

void Drive(SoakRun& run) {
    HWND mainWindow = nullptr;
    while ((mainWindow = reinterpret_cast<HWND>(SendWatched(run, soakWindow, SOAK_READY, 0, 0))) ==
           nullptr) {
        std::this_thread::sleep_for(20ms);
    }
    run.threadsAtStart = ThreadsOfProcess().own;
    run.mostThreads = run.threadsAtStart;
    StepChooser chooser(run.seed);
    Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(run.seconds));
    bool last = false;
    for (long number = 1; !last; ++number) {
        last = Clock::now() >= end;
        Step step = number == 1 ? chooser.SaneSetup() : chooser.Next();
        if (last) {
            // The session ends with a Terminate, checked like every other.
            step = Step{};
            step.act = Act::Command;
            step.command = CMD_TERMINATE;
        }
        run.stepNumber = number;
        run.history.Add(number, step.Describe());
        SendWatched(run, soakWindow, SOAK_STEP, 0, reinterpret_cast<LPARAM>(&step));
        if (step.command == CMD_TERMINATE) {
            run.slowestTerminate = std::max(run.slowestTerminate, step.commandTime);
        }
        std::string stepTime = CheckStepTime(step);
        if (!step.failure.empty() || !stepTime.empty()) {
            run.failure = run.Report(step.failure.empty() ? stepTime : step.failure);
            break;
        }
        Clock::duration dwell = step.act == Act::Pause ? std::chrono::milliseconds(step.pauseMs)
                                                       : std::chrono::milliseconds(number % 40);
        if (!ProbeAnswers(run, mainWindow, dwell)) {
            break;
        }
        ThreadCount threads = ThreadsOfProcess();
        run.mostThreads = std::max(run.mostThreads, threads.own);
        int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        if (threads.own > run.threadsAtStart + THREAD_SLACK || threads.pooled > processors) {
            run.failure = run.Report(
                std::to_string(threads.own) + " threads and " + std::to_string(threads.pooled) +
                " pooled ones, " + std::to_string(run.threadsAtStart) + " once the program was up");
            break;
        }
    }
    if (!run.failure.empty()) {
        std::fputs(run.failure.c_str(), stderr);
    }
    run.finished = true;
    PostMessageA(mainWindow, WM_COMMAND, CMD_EXIT, 0);
}

// Ends the process with the report if the interface thread leaves a message unanswered.
void Guard(SoakRun& run) {
    while (!run.finished) {
        std::this_thread::sleep_for(200ms);
        long long since = run.waitingSince;
        if (since != 0 && Clock::duration(Now() - since) > HANG_LIMIT) {
            std::string report = run.Report("the interface thread has not answered for " +
                                            std::to_string(Seconds(HANG_LIMIT)) + " s");
            std::fputs(report.c_str(), stderr);
            std::fflush(stderr);
            std::abort();
        }
    }
}

SoakRun* runForReport = nullptr;

// A sanitizer that ends the process on a report calls this first: the seed and the last steps.
void ReportOnSanitizerDeath() {
    if (runForReport != nullptr) {
        std::string report = runForReport->Report("a sanitizer report (above) ends the process");
        std::fputs(report.c_str(), stderr);
    }
}

std::uint64_t SeedFromEnvironment() {
    if (const char* text = std::getenv("ASTRELON_SOAK_SEED"); text != nullptr && *text != 0) {
        return std::strtoull(text, nullptr, 10);
    }
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

double SecondsFromEnvironment() {
    if (const char* text = std::getenv("ASTRELON_SOAK_SECONDS"); text != nullptr && *text != 0) {
        return std::strtod(text, nullptr);
    }
    return 180;
}

} // namespace

namespace {

// Each sanitizer runtime that is loaded (AddressSanitizer and UndefinedBehaviorSanitizer come as
// two libraries, each with its own) calls the report before it ends the process.
void ReportOnAnySanitizerDeath() {
    using SetDeathCallback = void (*)(void (*)());
    for (const char* library : {"libasan.so.8", "libubsan.so.1", "libtsan.so.2"}) {
        if (void* loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) {
            if (auto set = reinterpret_cast<SetDeathCallback>(
                    dlsym(loaded, "__sanitizer_set_death_callback"))) {
                set(ReportOnSanitizerDeath);
            }
            dlclose(loaded);
        }
    }
}

} // namespace

TEST(Soak, RandomUserSessionKeepsTheProgramResponsiveAndGivesEverythingBack) {
    // The offscreen platform warns at every resize that it keeps no size hints.
    setenv("QT_LOGGING_RULES", "default.warning=false", 0);
    StartPlatformForTests();
    SoakRun run;
    run.seed = SeedFromEnvironment();
    run.seconds = SecondsFromEnvironment();
    std::printf("soak: seed %llu, %g s (replay with ASTRELON_SOAK_SEED=%llu)\n",
                static_cast<unsigned long long>(run.seed), run.seconds,
                static_cast<unsigned long long>(run.seed));
    std::fflush(stdout);
    runForReport = &run;
    ReportOnAnySanitizerDeath();
    ASSERT_FALSE(ScratchFolder().empty()) << "no scratch folder for the session's files";

    ASSERT_TRUE(RegisterTestWindowClass("SoakDriver", SoakProc, BLACK_BRUSH));
    soakWindow = CreateWindowExA(0, "SoakDriver", nullptr, WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(soakWindow, nullptr);

    std::thread guard(Guard, std::ref(run));
    std::thread driver(Drive, std::ref(run));
    static int instanceMarker;
    int exitCode = RunAstrelon(reinterpret_cast<HINSTANCE>(&instanceMarker), SW_SHOWDEFAULT);
    driver.join();
    guard.join();
    DestroyWindow(soakWindow);
    runForReport = nullptr;

    const SessionRecord& s = Session;
    std::printf("soak: %ld steps in %g s: %ld placements, %ld runs started, %ld ended by "
                "themselves, %ld terminates, %ld creates, %ld setups, %ld warnings, %ld resizes, "
                "%ld file commands; "
                "%ld probes, slowest answer %.3f s, slowest Terminate %.3f s; threads %d at start, "
                "at most %d\n",
                s.steps, run.seconds, s.placements, s.runsStarted, s.runsEnded, s.terminates,
                s.creates, s.setups, s.warnings, s.resizes, s.files, run.probes,
                Seconds(run.slowestAnswer), Seconds(run.slowestTerminate), run.threadsAtStart,
                run.mostThreads);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(run.failure.empty()) << run.failure;
    long written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder())) {
        written += entry.path().filename().string().rfind("saved-", 0) == 0 ||
                   entry.path().filename().string().rfind("view-", 0) == 0;
    }
    std::printf("soak: %ld files saved\n", written);
    std::filesystem::remove_all(ScratchFolder());
}
