// The default handling of messages and the call of a window procedure: DefWindowProcA and
// CallWindowProcA of platform/window_api.h.
#include "platform/core/painting.h"
#include "platform/core/window_record.h"

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(window, &paint) != nullptr) {
            EndPaint(window, &paint);
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        auto record = LookupWindow(window);
        if (record == nullptr || record->windowClass->background == nullptr) {
            return 0;
        }
        EraseWithClassBrush(*record, reinterpret_cast<HDC>(wParam));
        return 1;
    }
    case WM_MOUSEWHEEL: {
        // A window that leaves the wheel alone lets its parent have it; the position is the
        // screen's, the same for both.
        auto record = LookupWindow(window);
        auto parent = record != nullptr ? LookupWindow(record->parent) : nullptr;
        return parent != nullptr ? CallProcedureOf(parent, message, wParam, lParam) : 0;
    }
    default:
        return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    if (procedure == nullptr) {
        return 0;
    }
    return procedure(window, message, wParam, lParam);
}
