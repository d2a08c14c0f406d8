// Client sizes: a window's surface, invalidation and WM_SIZE after a change of size, and the
// sizing and coordinate calls of platform/window_api.h (MoveWindow, GetClientRect,
// MapWindowPoints, ScreenToClient, ClientToScreen).
#include "platform/core/window_sizing.h"

#include "platform/core/backend_widgets.h"
#include "platform/core/interface_thread.h"
#include "platform/core/painting.h"
#include "platform/threads.h"

#include <algorithm>

namespace {

// The flag is set before the call, so a ShowWindow made from inside the WM_SIZE handler does not
// announce the size a second time.
void SendSize(const std::shared_ptr<PlatformWindow>& record, WPARAM kind, LONG width, LONG height) {
    record->sizeAnnounced = true;
    // Width goes in the low word and height in the high word: 640 by 480 becomes 0x01E00280.
    CallProcedureOf(record, WM_SIZE, kind,
                    MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

// Where the window's client area starts in its top-level window's client area.
POINT ClientOriginInTopLevel(const std::shared_ptr<PlatformWindow>& window) {
    // Adds up position and border at each level below the top-level window, which itself adds
    // nothing. A control at 5, 5 without a border, in a child at 10, 20 with a border of 1, starts
    // at 16, 26.
    POINT origin{0, 0};
    for (auto record = window; record != nullptr && record->parent != nullptr;
         record = LookupWindow(record->parent)) {
        origin.x += record->x + record->border;
        origin.y += record->y + record->border;
    }
    return origin;
}

} // namespace

// The border takes its width from both sides: 100 with a border of 1 leaves 98. A window narrower
// than its borders gets 0, not a negative size.
void ClientSizeFromWindowSize(const PlatformWindow& record, LONG& width, LONG& height) {
    width = std::max<LONG>(record.width - 2 * record.border, 0);
    height = std::max<LONG>(record.height - 2 * record.border, 0);
}

// The old size comes from the surface, so callers may change the record's rectangle first. The
// surface is resized before WM_SIZE goes out, and a handler that calls GetClientRect sees the new
// size.
void ApplyClientSize(const std::shared_ptr<PlatformWindow>& record, LONG width, LONG height,
                     WPARAM kind, bool repaint) {
    LONG oldWidth = 0;
    LONG oldHeight = 0;
    ClientSizeOf(*record, oldWidth, oldHeight);
    bool changed = width != oldWidth || height != oldHeight;
    if (changed) {
        ResizeSurface(*record->surface, width, height, BackgroundPixelOf(*record));
        if (repaint) {
            UINT classStyle = record->windowClass->style;
            // CS_HREDRAW and CS_VREDRAW each react to their own dimension only: with CS_HREDRAW
            // alone, a change of height does not repaint everything.
            bool redrawAll = ((classStyle & CS_HREDRAW) && width != oldWidth) ||
                             ((classStyle & CS_VREDRAW) && height != oldHeight);
            if (redrawAll) {
                InvalidateClientArea(*record, nullptr, true);
            } else {
                // Only the newly exposed strips need painting. Growing from 100 by 50 to 120 by 60
                // gives a right strip from x 100 to 120 over the full new height, and a lower one
                // from y 50 to 60 over the full new width.
                RECT right{oldWidth, 0, width, height};
                RECT below{0, oldHeight, width, height};
                InvalidateClientArea(*record, &right, true);
                InvalidateClientArea(*record, &below, true);
            }
        }
    }
    if (changed || !record->sizeAnnounced) {
        SendSize(record, kind, width, height);
    }
}

// Negative sizes are stored as 0. A move that leaves the client size alone sends no WM_SIZE,
// unless the window has never had one; in that case this call announces it and the first
// ShowWindow no longer does.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    auto record = LookupWindow(window);
    if (record == nullptr || !IsInterfaceThread()) {
        return FALSE;
    }
    record->x = x;
    record->y = y;
    record->width = std::max(width, 0);
    record->height = std::max(height, 0);
    // The widgets are placed from the record, so its rectangle is updated first; a top-level
    // client size is then read back from the frame laid out this way.
    PlaceNativeWidgets(*record);
    LONG clientWidth = 0;
    LONG clientHeight = 0;
    if (record->parent == nullptr) {
        LaidOutClientSize(*record, clientWidth, clientHeight);
    } else {
        ClientSizeFromWindowSize(*record, clientWidth, clientHeight);
    }
    ApplyClientSize(record, clientWidth, clientHeight, SIZE_RESTORED, repaint != FALSE);
    return TRUE;
}

// Works from any thread, as it reads nothing but the surface through ClientSizeOf. The left and
// top are always 0.
BOOL GetClientRect(HWND window, RECT* rect) {
    ThreadCheckpoint();
    auto record = LookupWindow(window);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    LONG width = 0;
    LONG height = 0;
    ClientSizeOf(*record, width, height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

// Both windows must share a top-level window, since origins are measured from there. From an
// origin of 30, 40 to one of 10, 10, each point moves by 20, 30 and the result is 0x001E0014. A 0
// can also mean that the two origins coincide.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    auto source = LookupWindow(from);
    auto target = LookupWindow(to);
    if (source == nullptr || target == nullptr || TopLevelOf(from) != TopLevelOf(to)) {
        return 0;
    }
    POINT sourceOrigin = ClientOriginInTopLevel(source);
    POINT targetOrigin = ClientOriginInTopLevel(target);
    LONG dx = sourceOrigin.x - targetOrigin.x;
    LONG dy = sourceOrigin.y - targetOrigin.y;
    for (UINT k = 0; points != nullptr && k < count; ++k) {
        points[k].x += dx;
        points[k].y += dy;
    }
    // Each offset is cut to a WORD before the two are joined, or the sign bits of a negative dx
    // would overwrite dy: -5 becomes 0xFFFB.
    return static_cast<int>(static_cast<DWORD>(static_cast<WORD>(dy)) << 16 |
                            static_cast<WORD>(dx));
}

// With the client origin at 300, 200 on the screen, the point 310, 205 becomes 10, 5. On failure
// the point is left as it was.
BOOL ScreenToClient(HWND window, POINT* point) {
    auto record = LookupWindow(window);
    POINT origin{};
    if (record == nullptr || point == nullptr || !IsInterfaceThread() ||
        !NativeClientOrigin(*record, origin)) {
        return FALSE;
    }
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// The inverse of ScreenToClient, under the same conditions: the origin is added instead of
// subtracted.
BOOL ClientToScreen(HWND window, POINT* point) {
    auto record = LookupWindow(window);
    POINT origin{};
    if (record == nullptr || point == nullptr || !IsInterfaceThread() ||
        !NativeClientOrigin(*record, origin)) {
        return FALSE;
    }
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}
