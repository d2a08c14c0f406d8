/*
 * Runs the whole program on the test's thread and drives it with window messages and simulated
 * input. StartProgramSession must come first: it creates the hidden window that later receives
 * scripts, probes and box requests, and subclasses the draw-mode box to count frames. Because
 * modal loops dispatch posted messages too, work posted to that window runs while a dialog or
 * message box blocks the caller. The thread that posts box requests talks to the interface thread
 * through atomics and that window.
 */
#include "tests/shell/program_session.h"

#include "integrator/frame_pacing.h"

#include "display/display_windows.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

constexpr UINT RUN_SCRIPT = WM_USER + 70;
constexpr UINT PROBE = WM_USER + 71;
constexpr UINT ANSWER_BOX = WM_USER + 72;
constexpr char SCRIPT_CLASS[] = "ProgramSessionScript";

HWND scriptWindow = nullptr;
std::function<void()> script;
bool probeAnswered = false;
std::atomic<bool> boxAnswered{false};
std::atomic<WPARAM> boxKey{VK_RETURN};
std::atomic<int> boxesAnswered{0};
std::atomic<int> framesDrawn{0};
WNDPROC drawModeBoxProc = nullptr;

// A hidden window of the test's own: what is posted to it is handled by whichever loop the
// interface thread runs, the modal loops of the dialog and of message boxes included.
LRESULT ScriptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case RUN_SCRIPT:
        script();
        return 0;
    case PROBE:
        probeAnswered = true;
        return 0;
    case ANSWER_BOX:
        // The flag is set only once the key was delivered, so a failed attempt leaves the next
        // request to try again; requests still queued after a success do nothing.
        if (!boxAnswered && SimulateKeyToFront(boxKey, boxKey == VK_RETURN ? '\r' : 0)) {
            boxAnswered = true;
            boxesAnswered.fetch_add(1);
            std::fprintf(stderr, "%s\n", MESSAGE_BOX_ANSWERED);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The toolbar's draw-mode box, counting the query that opens every frame.
LRESULT CountingDrawModeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CB_GETCURSEL) {
        framesDrawn.fetch_add(1);
    }
    return CallWindowProcA(drawModeBoxProc, window, message, wParam, lParam);
}

int frameRateAtStart = -1;

} // namespace

void StartProgramSession() {
    static bool started = false;
    if (started) {
        return;
    }
    // Set before the start is attempted: a failed ASSERT_TRUE returns from this function, and
    // later calls then return at once rather than start a second time.
    started = true;
    StartPlatformForTests();
    // Only its address is used, as a non-null instance handle that stays valid for the life of the
    // process.
    static int instanceMarker;
    ASSERT_TRUE(StartAstrelon(reinterpret_cast<HINSTANCE>(&instanceMarker), SW_SHOWDEFAULT));
    MoveWindow(ShellWindows.mainWindow, 0, 0, 200, 120, TRUE);
    RegisterTestWindowClass(SCRIPT_CLASS, ScriptProc, BLACK_BRUSH);
    scriptWindow = CreateWindowExA(0, SCRIPT_CLASS, "script", 0, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    drawModeBoxProc = reinterpret_cast<WNDPROC>(SetWindowLongA(
        ToolbarState.DrawModeBox, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CountingDrawModeProc)));
    PumpPendingMessages();
    // Read before the next line changes the speed, or FrameRateAtProgramStart would report the
    // session's own choice.
    frameRateAtStart = FrameRateLimit();
    ChooseMenuCommand(CMD_SPEED_FASTEST);
}

int FrameRateAtProgramStart() {
    return frameRateAtStart;
}

void EndProgramSession() {
    if (ShellWindows.mainWindow != nullptr) {
        ChooseMenuCommand(CMD_TERMINATE);
        DestroyWindow(ShellWindows.mainWindow);
        ShellWindows.mainWindow = nullptr;
        PumpPendingMessages();
    }
}

HWND ProgramMainWindow() {
    return ShellWindows.mainWindow;
}

void ChooseMenuCommand(int command) {
    SendMessageA(ShellWindows.mainWindow, WM_COMMAND, static_cast<WPARAM>(command), 0);
    PumpPendingMessages();
}

bool WhileDialogOpen(int command, const std::function<void(HWND dialog)>& inspect,
                     WPARAM closingKey) {
    bool ran = false;
    script = [&] {
        inspect(GetParent(GetFocus())); // the dialog has put the focus on its first button
        ran = SimulateKeyToFront(closingKey, closingKey == VK_RETURN ? '\r' : 0) != FALSE;
    };
    // Posted first, because ChooseMenuCommand does not return until the dialog closes; the
    // dialog's modal loop picks the message up. For the same reason the script may refer to this
    // function's locals.
    PostMessageA(scriptWindow, RUN_SCRIPT, 0, 0);
    ChooseMenuCommand(command);
    script = nullptr;
    return ran;
}

bool SetupWithTexts(const std::array<std::string, 7>& texts) {
    return WhileDialogOpen(
        CMD_SETUP,
        [&texts](HWND dialog) {
            for (int k = 0; k < SETUP_FIELD_COUNT; ++k) {
                SetDlgItemTextA(dialog, SetupFields[k].controlId, texts[k].c_str());
            }
        },
        VK_RETURN);
}

void ChoosePlacementMode(int index) {
    SendMessageA(ToolbarState.PlacementBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void PlaceInView(int x, int y, int dx, int dy) {
    HWND view = SimulationViewHandle;
    // Pumping after each step lets the view handle press, move and release one by one. With (40,
    // 30, 5, -3) the press is at (40, 30) and the release at (45, 27).
    SimulateMouseInput(view, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    PumpPendingMessages();
    SimulateMouseInput(view, WM_MOUSEMOVE, x + dx, y + dy, MK_LBUTTON);
    PumpPendingMessages();
    SimulateMouseInput(view, WM_LBUTTONUP, x + dx, y + dy, 0);
    PumpPendingMessages();
}

int FramesDrawn() {
    return framesDrawn.load();
}

bool SimulationThreadEnded() {
    // One read of the handle serves both the null test and the query. A null handle or a failed
    // query counts as not ended.
    HANDLE thread = SimulationThreadHandle;
    DWORD code = STILL_ACTIVE;
    return thread != nullptr && GetExitCodeThread(thread, &code) && code != STILL_ACTIVE;
}

bool InterfaceAnswersWithin(int milliseconds) {
    probeAnswered = false;
    PostMessageA(scriptWindow, PROBE, 0, 0);
    return PumpMessagesUntil([] { return probeAnswered; }, milliseconds);
}

// The request is posted again and again from a thread of its own, with pauses in between: a queue
// that never runs empty would keep the interface thread from the work other threads hand it,
// such as the fatal message box of the simulation thread.
void PressEnterInNextBox(WPARAM key) {
    // Key and flag are set before the thread starts, which would end at once if it still saw the
    // flag set. It is detached and captures nothing, so it can outlive this call.
    boxKey = key;
    boxAnswered = false;
    std::thread([] {
        while (!boxAnswered) {
            PostMessageA(scriptWindow, ANSWER_BOX, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }).detach();
}

int BoxesAnswered() {
    return boxesAnswered.load();
}

void StopAnsweringBoxes() {
    // Ends the posting thread at its next check without raising boxesAnswered, so the count still
    // tells whether a box was answered.
    boxAnswered = true;
}
