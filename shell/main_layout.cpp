/*
 * Turns the main window's size into places for the toolbar and the view. Two functions decode the
 * size message, ComputeMainLayout does the arithmetic without touching a window, and
 * LayOutMainWindow applies the result.
 */
#include "shell/main_layout.h"

#include "display/display_windows.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "shell/thread_control.h"

#include <cstdint>

MainLayout ComputeMainLayout(int clientWidth, int clientHeight, int verticalBaseUnit) {
    int b = 2 * verticalBaseUnit;
    // With a base unit of 16 and a client area of 800 by 600, b is 32 and the view starts at row
    // 33.
    return {{0, 0, clientWidth, b}, {0, b + 1, clientWidth, clientHeight}};
}

int ClientWidthOf(LPARAM sizeParameter) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(sizeParameter & 0xFFFF));
}

int ClientHeightOf(LPARAM sizeParameter) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((sizeParameter >> 16) & 0xFFFF));
}

void LayOutMainWindow(HWND toolbar, int clientWidth, int clientHeight) {
    int verticalBaseUnit = HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    MainLayout layout = ComputeMainLayout(clientWidth, clientHeight, verticalBaseUnit);
    // The simulation thread draws into the view: it must not meet the view half moved.
    HANDLE thread = SimulationThreadHandle;
    // Kept in a local so that the resume below always matches the suspend; a thread suspended by
    // command stays untouched.
    bool holdThread = RunState == RUN_STATE_RUNNING && thread != nullptr;
    if (holdThread) {
        SuspendThread(thread);
    }
    const ChildPlacement& v = layout.view;
    MoveWindow(SimulationViewHandle, v.x, v.y, v.width, v.height, TRUE);
    if (holdThread) {
        ResumeThread(thread);
    }
    const ChildPlacement& t = layout.toolbar;
    MoveWindow(toolbar, t.x, t.y, t.width, t.height, TRUE);
}
