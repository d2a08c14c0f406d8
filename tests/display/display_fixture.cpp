/*
 * Gives each test a real main window with a simulation view and a draw-mode combo box, and
 * compares the view's pixels with a bitmap the test composes itself. SetUp publishes the window
 * handles in the globals that the display code reads; TearDown stops the thread, then frees the
 * arrays, then destroys the windows. Frames come either from PrepareFrames, which fills the
 * integrator's arrays on the test's own thread, or from a real simulation thread. That thread
 * queries the combo box owned by the test's thread, so waiting for it must pump messages.
 */
#include "tests/display/display_fixture.h"

#include "display/display_hooks.h"
#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/sprite_catalogue.h"
#include "display/toolbar_choices.h"
#include "display/view_state.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/run_hooks.h"
#include "integrator/run_start.h"
#include "integrator/simulation_thread.h"
#include "model/memory_blocks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "resources/program_resources.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

std::atomic<int> BoxQueries{0};
std::function<void()> OnBoxQuery;

namespace {

// The combo box's own procedure, taken anew in SetUp for each test's box.
WNDPROC comboBoxProcedure = nullptr;

// The draw-mode box is a real combo box; this procedure only counts its selection queries.
LRESULT CountingBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Counted and called back before the box answers, so a callback that changes the selection
    // already affects this query.
    if (message == CB_GETCURSEL) {
        BoxQueries.fetch_add(1);
        if (OnBoxQuery) {
            OnBoxQuery();
        }
    }
    return CallWindowProcA(comboBoxProcedure, window, message, wParam, lParam);
}

// A failed ASSERT leaves only this function; the caller still goes on to its next step.
void RegisterClassOf(const char* name, WNDPROC procedure, int brush) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
    windowClass.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&windowClass), 0) << name;
}

// One thread per test: a second start would overwrite the handle, and TearDown could no longer end
// the first thread.
HANDLE testThread = nullptr;

// Windows of fewer than 32768 pixels: the toolkit paints larger areas with helper threads of its
// own, which the thread checker cannot see into.
constexpr int MAIN_WIDTH = 200;
// 200 by 120 is 24000 pixels, below that limit.
constexpr int MAIN_HEIGHT = 120;

} // namespace

// The bitmap is made from the view's context, not from the new memory context, whose initial
// bitmap is monochrome and would give a monochrome canvas.
Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    HDC screen = GetDC(SimulationViewHandle);
    context_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(SimulationViewHandle, screen);
    SelectObject(context_, bitmap_);
    Fill(0, 0, width, height, fill);
}

Canvas::~Canvas() {
    // The context goes first, because a bitmap cannot be deleted while it is selected into one.
    DeleteDC(context_);
    DeleteObject(bitmap_);
}

// Parts outside the canvas are clipped: Fill(-4, -4, 8, 8) colours only the 4 by 4 pixels at the
// corner.
void Canvas::Fill(int left, int top, int width, int height, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT area{left, top, left + width, top + height};
    FillRect(context_, &area, brush);
    DeleteObject(brush);
}

void Canvas::Opaque(const SpriteEntry& sprite, int left, int top) {
    BitBlt(context_, left, top, sprite.bitmapInfo.bmWidth, sprite.bitmapInfo.bmHeight, sprite.image,
           0, 0, SRCCOPY);
}

// Works from the picture's colours alone, without a mask, so the expected shape does not depend on
// the masks that the drawing code uses.
void Canvas::Transparent(const SpriteEntry& sprite, int left, int top) {
    for (int y = 0; y < sprite.bitmapInfo.bmHeight; ++y) {
        for (int x = 0; x < sprite.bitmapInfo.bmWidth; ++x) {
            COLORREF pixel = GetPixel(sprite.image, x, y);
            if (pixel != BLACK_PIXEL) {
                SetPixel(context_, left + x, top + y, pixel);
            }
        }
    }
}

// White under XOR inverts what is there (0x808080 becomes 0x7F7F7F), so drawing the same line
// twice restores the pixels. The old pen and mode are put back for later drawing.
void Canvas::XorLine(int x0, int y0, int x1, int y1) {
    HGDIOBJ pen = SelectObject(context_, GetStockObject(WHITE_PEN));
    int mode = SetROP2(context_, R2_XORPEN);
    MoveToEx(context_, x0, y0, nullptr);
    LineTo(context_, x1, y1);
    SetROP2(context_, mode);
    SelectObject(context_, pen);
}

// Row by row from the top, the same order as ViewPixels, which lets ExpectView compare by index.
std::vector<COLORREF> Canvas::Pixels() const {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            pixels.push_back(GetPixel(context_, x, y));
        }
    }
    return pixels;
}

void DisplayTest::SetUpTestSuite() {
    // Test suites sharing this fixture each call this function, but a window class can be
    // registered only once per process.
    static bool ready = false;
    if (ready) {
        return;
    }
    ready = true;
    StartPlatformForTests();
    RegisterProgramResources();
    RegisterClassOf(SIMULATION_VIEW_CLASS, SimulationViewProc, BLACK_BRUSH);
    RegisterClassOf("DisplayTestMain", DefWindowProcA, GRAY_BRUSH);
}

void DisplayTest::SetUp() {
    SettingsTest::SetUp();
    mainWindow = CreateWindowExA(0, "DisplayTestMain", "Display test", WS_OVERLAPPEDWINDOW, 0, 0,
                                 MAIN_WIDTH, MAIN_HEIGHT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    view = CreateWindowExA(0, SIMULATION_VIEW_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 0, 0,
                           viewWidth, viewHeight, mainWindow, nullptr, nullptr, nullptr);
    box = CreateWindowExA(0, COMBOBOX_CLASS, nullptr,
                          WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_HASSTRINGS, MAIN_WIDTH - 80, 0,
                          60, 60, mainWindow, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(box, nullptr);
    ShowWindow(mainWindow, SW_SHOW);
    // Handles the first paint now, so that it cannot wipe pixels a test has drawn.
    PumpPendingMessages();
    SimulationViewHandle = view;
    MainWindowHandle = mainWindow;
    DrawModeBoxHandle = box;
    // Loaded once per process, and here instead of in SetUpTestSuite because it needs the context
    // of an existing view.
    static bool catalogueLoaded = false;
    if (!catalogueLoaded) {
        catalogueLoaded = true;
        HDC reference = GetDC(view);
        LoadSpriteCatalogue(reference);
        ReleaseDC(view, reference);
    }
    RunHooks = {};
    WireDisplayHooks();
    const char* names[2] = {"Animate", "Trail mode"};
    // The box does not sort, so Animate gets index 0 and Trail mode index 1, as SelectDrawMode
    // expects; the item data carries the mode's code.
    for (int code : {DRAW_ANIMATE, DRAW_TRAIL}) {
        LRESULT index = SendMessageA(box, CB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(names[code - DRAW_ANIMATE]));
        SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(index), code);
    }
    SelectDrawMode(0);
    comboBoxProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongA(box, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CountingBoxProc)));
    BoxQueries = 0;
    OnBoxQuery = nullptr;
}

void DisplayTest::TearDown() {
    // A vector drag holds the thread suspended; unless it is ended first, the thread could not run
    // on to see StopFlag.
    EndVectorPlacement();
    if (testThread != nullptr) {
        SimulationSettings.StopFlag = 1;
        if (!PumpUntilThreadEnded(3000)) {
            TerminateThread(testThread, 1);
        }
        CloseHandle(testThread);
        testThread = nullptr;
    }
    SimulationThreadHandle = nullptr;
    OnBoxQuery = nullptr;
    // Only after the thread has ended, since a running one still uses these arrays.
    FreeWorkingArrays();
    FreeDisplaySnapshot();
    RunHooks = {};
    ToolbarReaders = {KeepPlacementMode, KeepMassClass, KeepSpriteCode};
    SimulationViewState = {};
    if (GetCapture() != nullptr) {
        ReleaseCapture();
    }
    // Takes the view and the box with it, as they are its children; the global handles are cleared
    // once the remaining messages are handled.
    DestroyWindow(mainWindow);
    PumpPendingMessages();
    SimulationViewHandle = nullptr;
    MainWindowHandle = nullptr;
    DrawModeBoxHandle = nullptr;
    SettingsTest::TearDown();
    // Read after the base fixture's clean-up, so that blocks given back there do not count as
    // leaks.
    EXPECT_EQ(SimulationSettings.AllocCount, 0) << "every block given back";
}

void DisplayTest::SelectDrawMode(int index) {
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DisplayTest::ResizeView(int width, int height) {
    // The default 96 by 64 view stays shown, the limits being 100 and 70. A 300 by 200 view hides
    // the main window and grows it to 400 by 250.
    if (width > MAIN_WIDTH - 100 || height > MAIN_HEIGHT - 50) {
        // Too large to be shown (see above): the view keeps its pixels while hidden.
        ShowWindow(mainWindow, SW_HIDE);
        MoveWindow(mainWindow, 0, 0, width + 100, height + 50, FALSE);
    }
    MoveWindow(view, 0, 0, width, height, FALSE);
    // FillView, ViewPixels and the tests' canvases take their size from these two, so they must
    // follow the window.
    viewWidth = width;
    viewHeight = height;
    PumpPendingMessages();
}

void DisplayTest::FillView(COLORREF colour) {
    HDC context = GetDC(view);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT area{0, 0, viewWidth, viewHeight};
    FillRect(context, &area, brush);
    DeleteObject(brush);
    ReleaseDC(view, context);
}

std::vector<COLORREF> DisplayTest::ViewPixels() const {
    std::vector<COLORREF> pixels;
    HDC context = GetDC(view);
    for (int y = 0; y < viewHeight; ++y) {
        for (int x = 0; x < viewWidth; ++x) {
            pixels.push_back(GetPixel(context, x, y));
        }
    }
    ReleaseDC(view, context);
    return pixels;
}

void DisplayTest::ExpectView(const Canvas& expected) const {
    std::vector<COLORREF> actual = ViewPixels();
    std::vector<COLORREF> wanted = expected.Pixels();
    ASSERT_EQ(actual.size(), wanted.size());
    int differences = 0;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        // The increment sits behind the comparison, so every difference is counted but only the
        // first five are printed. With a width of 96, k = 200 is pixel (8, 2). Colours print as
        // blue, green, red from the high byte down.
        if (actual[k] != wanted[k] && ++differences <= 5) {
            ADD_FAILURE() << "pixel (" << k % viewWidth << ", " << k / viewWidth << ") is 0x"
                          << std::hex << actual[k] << ", expected 0x" << wanted[k];
        }
    }
    EXPECT_EQ(differences, 0) << "pixels that differ";
}

void DisplayTest::PrepareFrames(const std::vector<Particle>& particles) {
    // New records go to the head of the list, so creating them in reverse makes particles[0] the
    // head and index 0.
    for (auto it = particles.rbegin(); it != particles.rend(); ++it) {
        CreateParticleRecord(0, 0, LookupSprite(it->sprite));
    }
    int n = static_cast<int>(particles.size());
    IntegratorState.ParticleCount = n;
    IntegratorState.CurrentTime = 0.0;
    IntegratorState.OutputTime = 0.0;
    AllocDisplaySnapshot(n, nullptr);
    AllocWorkingArrays(n);
    LoadParticles();
    // Written after LoadParticles, so that these exact values, fractions and infinities included,
    // replace the loaded ones. The previous positions stay at the records' (0, 0), where the first
    // frame erases.
    for (int i = 0; i < n; ++i) {
        IntegratorState.PosX[i] = particles[i].x;
        IntegratorState.PosY[i] = particles[i].y;
        IntegratorState.VelX[i] = particles[i].vx;
        IntegratorState.VelY[i] = particles[i].vy;
    }
}

// Unlike the shell's function of this name, it lets the thread run at once and leaves RunState,
// the priority and the view offset alone.
HANDLE DisplayTest::StartSimulationThread() {
    testThread = CreateThread(nullptr, 0, SimulationThreadStart, nullptr, 0, nullptr);
    EXPECT_NE(testThread, nullptr);
    SimulationThreadHandle = testThread;
    return testThread;
}

bool DisplayTest::PumpUntilThreadEnded(int timeoutMs) {
    return PumpMessagesUntil(
        [] {
            // The starting value makes a failed query count as still running, so the wait then
            // lasts until the timeout.
            DWORD code = STILL_ACTIVE;
            GetExitCodeThread(testThread, &code);
            return code != STILL_ACTIVE;
        },
        timeoutMs);
}

DWORD DisplayTest::SuspensionCount() {
    // SuspendThread returns the count from before the call, and the resume undoes it: 0 for a
    // running thread, 1 for one suspended once.
    DWORD count = SuspendThread(testThread);
    ResumeThread(testThread);
    return count;
}
