#include "shell/main_window.h"

#include "display/display_hooks.h"
#include "display/display_windows.h"
#include "display/placement_undo.h"
#include "display/simulation_view.h"
#include "display/sprite_catalogue.h"
#include "integrator/frame_pacing.h"
#include "platform/gdi.h"
#include "platform/keyboard_state.h"
#include "platform/message_loop.h"
#include "platform/resources.h"
#include "platform/termination_signals.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "resources/program_resources.h"
#include "shell/follow_mode.h"
#include "shell/main_layout.h"
#include "shell/menu_commands.h"
#include "shell/merge_on_contact.h"
#include "shell/playback_speed.h"
#include "shell/readout.h"
#include "shell/scenario_commands.h"
#include "shell/thread_control.h"
#include "shell/toolbar.h"

namespace {

bool RegisterWindowClass(const char* name, WNDPROC procedure, HICON icon, int brush) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ShellWindows.instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

bool RegisterWindowClasses() {
    HICON icon = LoadIconA(ShellWindows.instance, MAKEINTRESOURCEA(ICON_MAIN));
    // The chain stops at the first class that fails, and the caller then gives up the start-up.
    return RegisterWindowClass(MAIN_WINDOW_CLASS, MainWindowProc, icon, BLACK_BRUSH) &&
           RegisterWindowClass(SIMULATION_VIEW_CLASS, SimulationViewProc, nullptr, BLACK_BRUSH) &&
           RegisterWindowClass(TOOLBAR_CLASS, ToolbarWndProc, nullptr, GRAY_BRUSH);
}

// The parent is read from ShellWindows, so the main window must be stored there first. A child
// starts with no size; the main window's layout gives it one.
HWND CreateChild(const char* className) {
    return CreateWindowExA(0, className, nullptr,
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, 0, 0, 0, 0,
                           ShellWindows.mainWindow, nullptr, ShellWindows.instance, nullptr);
}

// Ctrl+R runs the same start again and Ctrl+N starts a new run, with neither Shift nor Alt held;
// 0 for every other key.
int RunKeyCommand(WPARAM virtualKey) {
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0) {
        return 0;
    }
    if (virtualKey == 'R') {
        return CMD_RUN_AGAIN;
    }
    return virtualKey == 'N' ? CMD_NEW_RUN : 0;
}

void Shutdown() {
    // The thread draws into the view, so it is stopped before the sprite catalogue is released.
    StopSimulationThread(FORCED_EXIT_AT_SHUTDOWN);
    ReleaseSpriteCatalogue();
    PostQuitMessage(0);
}

// The playback keys: Space suspends a running simulation or resumes a suspended one (without a
// thread it does nothing), "+" (or "=") and "-" step the speed. 0 for any other key.
int PlaybackKeyCommand(WPARAM key) {
    switch (key) {
    case VK_SPACE:
        if (SimulationThreadHandle.load() == nullptr) {
            return 0;
        }
        return RunState == RUN_STATE_SUSPENDED ? CMD_RESUME : CMD_SUSPEND;
    case VK_OEM_PLUS:
        return CMD_SPEED_FASTER;
    case VK_OEM_MINUS:
        return CMD_SPEED_SLOWER;
    default:
        return 0;
    }
}

} // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The run gives the focus to this window: known before the thread can start one.
        MainWindowHandle = window;
        return StartSimulationThread() ? 0 : -1;
    case WM_SIZE:
        LayOutMainWindow(ShellWindows.toolbar, ClientWidthOf(lParam), ClientHeightOf(lParam));
        return 0;
    case WM_COMMAND:
        HandleMenuCommand(window, static_cast<int>(LOWORD(wParam)));
        UpdateReadout();
        return 0;
    case WM_KEYDOWN:
        // The window keeps the focus while the user works in the view: Home fits the drawing, and
        // the keys that take a placement back.
        if (wParam == VK_HOME) {
            HandleMenuCommand(window, CMD_FIT_ALL);
            return 0;
        }
        if (int command = PlaybackKeyCommand(wParam); command != 0) {
            HandleMenuCommand(window, command);
            UpdateReadout();
            return 0;
        }
        if (wParam == VK_SPACE) {
            return 0;
        }
        // F steps through the follow modes (F alone: Ctrl+F and Alt+F are left to others).
        if (wParam == 'F' && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
            StepFollowMode(window);
            return 0;
        }
        if (int command = RunKeyCommand(wParam); command != 0) {
            HandleMenuCommand(window, command);
            return 0;
        }
        return HandleUndoKey(wParam) ? 0 : DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY:
        Shutdown();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

BOOL StartAstrelon(HINSTANCE instance, int showCommand) {
    ShellWindows.instance = instance;
    RegisterProgramResources();
    WireDisplayHooks();
    WireReadout();
    WireFollowNotice();
    if (!RegisterWindowClasses()) {
        return FALSE;
    }
    RunState = RUN_STATE_SUSPENDED;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);

    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(MENU_MAIN));
    SetFrameRateLimit(WATCHABLE_FRAME_RATE);
    ShowPlaybackSpeed(menu);
    ShowFollowMode(menu);
    ShowMergeOnContact(menu);
    ShellWindows.mainWindow =
        CreateWindowExA(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_CAPTION,
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu, instance, nullptr);
    if (ShellWindows.mainWindow == nullptr) {
        return FALSE;
    }
    HWND view = CreateChild(SIMULATION_VIEW_CLASS);
    if (view == nullptr) {
        return FALSE;
    }
    SimulationViewHandle = view;
    HDC reference = GetDC(view);
    LoadSpriteCatalogue(reference);
    ReleaseDC(view, reference);
    ShellWindows.toolbar = CreateChild(TOOLBAR_CLASS);
    if (ShellWindows.toolbar == nullptr) {
        return FALSE;
    }
    WireToolbarReaders();
    ShowWindow(ShellWindows.mainWindow, showCommand);
    UpdateWindow(ShellWindows.mainWindow);
    return TRUE;
}

int RunAstrelon(HINSTANCE instance, int showCommand, const char* scenarioPath) {
    if (!StartAstrelon(instance, showCommand)) {
        return 0;
    }
    // At logout the session asks with SIGTERM: the same end as File Exit, also while the
    // start-up file's box is shown or its reading hangs.
    EndProgramOnTerminationSignals(ShellWindows.mainWindow);
    if (scenarioPath != nullptr) {
        OpenScenarioFile(ShellWindows.mainWindow, scenarioPath);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
