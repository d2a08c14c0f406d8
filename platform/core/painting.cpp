// Invalid areas, WM_PAINT's choice of window, and the paint bracket: InvalidateRect,
// BeginPaint, EndPaint and UpdateWindow of platform/window_api.h.
#include "platform/core/painting.h"

#include "platform/core/device_context.h"
#include "platform/core/interface_thread.h"
#include "platform/core/rectangles.h"
#include "platform/gdi.h"
#include "platform/threads.h"

namespace {

// Tracks what each window still has to repaint as a single rectangle in client coordinates, plus a
// flag for erasing. Invalidation grows the rectangle, NextWindowToPaint finds a window that has
// one, and BeginPaint takes it over and clears it. UpdateWindow skips that choice and calls the
// window procedure at once. These fields are changed on the interface thread, so InvalidateRect
// passes calls from other threads to it as tasks.
RECT ClientRectOf(const PlatformWindow& record) {
    LONG width = 0;
    LONG height = 0;
    ClientSizeOf(record, width, height);
    return RECT{0, 0, width, height};
}

} // namespace

void InvalidateClientArea(PlatformWindow& record, const RECT* area, bool erase) {
    RECT client = ClientRectOf(record);
    RECT added = area != nullptr ? IntersectionOfRects(*area, client) : client;
    // An area wholly outside the client leaves the erase request unset as well.
    if (IsRectEmpty(added)) {
        return;
    }
    // One rectangle has to cover both: (0,0,10,10) and (20,20,30,30) become (0,0,30,30). An erase
    // request, once made, lasts until BeginPaint.
    record.invalid = UnionOfRects(record.invalid, added);
    record.eraseInvalid = record.eraseInvalid || erase;
}

std::shared_ptr<PlatformWindow> NextWindowToPaint() {
    for (const auto& record : WindowsInCreationOrder()) {
        // A hidden window keeps its invalid area and becomes eligible once shown.
        if (record->destroying || IsRectEmpty(record->invalid) || !IsShownOnScreen(*record)) {
            continue;
        }
        // The client may have shrunk since the area was noted; if nothing is left inside it, the
        // search moves on.
        record->invalid = IntersectionOfRects(record->invalid, ClientRectOf(*record));
        if (!IsRectEmpty(record->invalid)) {
            return record;
        }
    }
    return nullptr;
}

void EraseWithClassBrush(const PlatformWindow& record, HDC context) {
    RECT client = ClientRectOf(record);
    FillRect(context, &client, record.windowClass->background);
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    ThreadCheckpoint();
    if (!IsInterfaceThread()) {
        if (LookupWindow(window) == nullptr) {
            return FALSE;
        }
        // The rectangle is copied because the caller's may be gone when the task runs. The flag
        // preserves a null pointer, which means the whole client, where an empty rectangle would
        // invalidate nothing.
        bool whole = rect == nullptr;
        RECT area = whole ? RECT{} : *rect;
        RunOnInterfaceThread([=] { InvalidateRect(window, whole ? nullptr : &area, erase); });
        return TRUE;
    }
    auto record = LookupWindow(window);
    if (record == nullptr) {
        return FALSE;
    }
    InvalidateClientArea(*record, rect, erase != FALSE);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    auto record = LookupWindow(window);
    if (record == nullptr || paint == nullptr || !IsInterfaceThread()) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    paint->rcPaint = IntersectionOfRects(record->invalid, ClientRectOf(*record));
    bool erase = record->eraseInvalid;
    // Cleared before the window procedure is called, so that whatever it invalidates while erasing
    // waits for the next paint.
    record->invalid = RECT{0, 0, 0, 0};
    record->eraseInvalid = false;
    HDC context = CreateWindowContext(window, &paint->rcPaint);
    paint->hdc = context;
    paint->fErase = FALSE;
    if (erase && !IsRectEmpty(paint->rcPaint)) {
        // A zero result means the procedure did not erase, and fErase leaves that to the painting
        // code.
        paint->fErase =
            CallProcedureOf(record, WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0) == 0
                ? TRUE
                : FALSE;
    }
    return context;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return FALSE;
    }
    // Only the context is released; the invalid area was already cleared in BeginPaint.
    ReleaseDC(window, paint->hdc);
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    auto record = LookupWindow(window);
    if (record == nullptr || !IsInterfaceThread()) {
        return FALSE;
    }
    record->invalid = IntersectionOfRects(record->invalid, ClientRectOf(*record));
    if (!IsRectEmpty(record->invalid) && IsShownOnScreen(*record)) {
        CallProcedureOf(record, WM_PAINT, 0, 0);
    }
    return TRUE;
}
