/*
 * Checks how the client area is split between toolbar and view, and how the layout treats the
 * simulation thread while it moves the view. The first two tests feed plain numbers to the
 * calculations; the last one builds real windows and starts a real thread. There the view's window
 * procedure samples the thread's suspension count on size messages, and the test reads the sample
 * after each layout call.
 */
#include "shell/main_layout.h"

#include "display/display_windows.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/thread_control.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

// The toolbar is two base units high and the view starts one pixel below it: 16 gives 32 and 33, 8
// gives 16 and 17. An empty client area still leaves the toolbar its height.
TEST(MainLayout, ToolbarOnTopAndTheViewBelowAtTheWholeClientHeight) {
    struct Case {
        int width, height, baseUnit;
        ChildPlacement toolbar, view;
    } cases[] = {
        {640, 480, 16, {0, 0, 640, 32}, {0, 33, 640, 480}},
        {0, 0, 16, {0, 0, 0, 32}, {0, 33, 0, 0}}, // minimised
        {1, 1, 8, {0, 0, 1, 16}, {0, 17, 1, 1}},
    };
    for (const Case& c : cases) {
        MainLayout layout = ComputeMainLayout(c.width, c.height, c.baseUnit);
        const ChildPlacement* got[] = {&layout.toolbar, &layout.view};
        const ChildPlacement* want[] = {&c.toolbar, &c.view};
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(got[k]->x, want[k]->x) << c.width << "x" << c.height;
            EXPECT_EQ(got[k]->y, want[k]->y) << c.width << "x" << c.height;
            EXPECT_EQ(got[k]->width, want[k]->width) << c.width << "x" << c.height;
            EXPECT_EQ(got[k]->height, want[k]->height) << c.width << "x" << c.height;
        }
    }
}

TEST(MainLayout, SizeHalvesAreSignExtended) {
    LPARAM size = (static_cast<LPARAM>(480) << 16) | 640;
    EXPECT_EQ(ClientWidthOf(size), 640);
    EXPECT_EQ(ClientHeightOf(size), 480);
    // 0xFFFF must read as -1 and 0xFFFE as -2; an unsigned read would give 65535 and 65534.
    LPARAM negative = (static_cast<LPARAM>(0xFFFE) << 16) | 0xFFFF;
    EXPECT_EQ(ClientWidthOf(negative), -1);
    EXPECT_EQ(ClientHeightOf(negative), -2);
}

namespace {
// The view's size message reads the simulation thread's suspension count without changing it.
DWORD countDuringMove = 99;
LRESULT CountingViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && SimulationThreadHandle.load() != nullptr) {
        // SuspendThread returns the count from before its own call, and the resume undoes that
        // call.
        countDuringMove = SuspendThread(SimulationThreadHandle);
        ResumeThread(SimulationThreadHandle);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

TEST(MainLayout, RunningThreadIsHeldWhileTheViewMovesAndASuspendedOneIsLeftAlone) {
    StartPlatformForTests();
    RegisterTestWindowClass("LayoutTestView", CountingViewProc, BLACK_BRUSH);
    RegisterTestWindowClass("LayoutTestMain", DefWindowProcA, BLACK_BRUSH);
    HWND main = CreateWindowExA(0, "LayoutTestMain", "test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150,
                                nullptr, nullptr, nullptr, nullptr);
    SimulationViewHandle = CreateWindowExA(0, "LayoutTestView", nullptr, WS_CHILD, 0, 0, 0, 0, main,
                                           nullptr, nullptr, nullptr);
    HWND toolbar = CreateWindowExA(0, "LayoutTestMain", nullptr, WS_CHILD, 0, 0, 0, 0, main,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(StartSimulationThread());
    HANDLE thread = SimulationThreadHandle;

    LayOutMainWindow(toolbar, 160, 120);
    EXPECT_EQ(countDuringMove, 1u); // held by the layout
    RECT client{};
    GetClientRect(SimulationViewHandle, &client);
    EXPECT_EQ(client.right, 160);
    EXPECT_EQ(client.bottom, 120);
    EXPECT_EQ(SuspendThread(thread), 0u); // let go again; now suspended as the menu would
    RunState = RUN_STATE_SUSPENDED;
    // The size differs from the first call, so the view gets a new size message and a fresh
    // sample; a hold added by the layout would read 2.
    LayOutMainWindow(toolbar, 100, 90);
    EXPECT_EQ(countDuringMove, 1u); // only the menu's suspension: the layout added none
    EXPECT_EQ(ResumeThread(thread), 1u);

    SimulationSettings.StopFlag = 1;
    TerminateThread(thread, 0);
    CloseHandle(thread);
    SimulationThreadHandle = nullptr;
    SimulationSettings.StopFlag = 0;
    // Destroying the parent destroys both children, so the view's handle only needs clearing.
    DestroyWindow(main);
    SimulationViewHandle = nullptr;
}
