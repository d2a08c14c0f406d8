// Window data by index (the window procedure among it) and the child at a point:
// GetWindowLongA, SetWindowLongA and ChildWindowFromPoint of platform/controls.h. Interface
// thread only: these read and change the window records.
#include "platform/controls.h"
#include "platform/core/interface_thread.h"
#include "platform/core/window_record.h"

#include <cstring>

namespace {

// The whole value must fit. With 16 extra bytes and an 8-byte LONG_PTR, index 8 passes (8 + 8 <=
// 16) and 9 does not. Negative indexes are refused first, as the conversion to size_t would turn
// them into huge numbers.
bool ExtraBytesAt(const PlatformWindow& record, int index) {
    return index >= 0 &&
           static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= record.extraBytes.size();
}

} // namespace

// A result of 0 is ambiguous: it stands for a stored zero as well as for an unknown window,
// another thread or an index out of range.
LONG_PTR GetWindowLongA(HWND window, int index) {
    auto record = LookupWindow(window);
    if (record == nullptr || !IsInterfaceThread()) {
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWL_ID:
        return static_cast<LONG_PTR>(record->childId);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(record->style);
    case GWL_USERDATA:
        return record->userData;
    default:
        if (ExtraBytesAt(*record, index)) {
            LONG_PTR value = 0;
            // Copied bytewise because an index need not be aligned for a LONG_PTR.
            std::memcpy(&value, record->extraBytes.data() + index, sizeof value);
            return value;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value) {
    auto record = LookupWindow(window);
    if (record == nullptr || !IsInterfaceThread()) {
        return 0;
    }
    // Read before the switch overwrites it, since the old value is the result.
    LONG_PTR previous = GetWindowLongA(window, index);
    switch (index) {
    case GWL_WNDPROC:
        if (value == 0) {
            return 0; // a window always has a procedure
        }
        // CallProcedureOf reads this field at each call, so the new procedure gets the next
        // message, while a call already running finishes in the old one.
        record->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_ID:
        record->childId = static_cast<UINT_PTR>(value);
        break;
    case GWL_STYLE:
        // Only the stored bits change; whether the window is shown is kept in `visible`, which
        // ShowWindow sets.
        record->style = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        record->userData = value;
        break;
    default:
        if (!ExtraBytesAt(*record, index)) {
            return 0;
        }
        std::memcpy(record->extraBytes.data() + index, &value, sizeof value);
        break;
    }
    return previous;
}

// The point is in the parent's client coordinates. Outside the client area the result is null;
// inside it, but on no child, the parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    auto record = LookupWindow(parent);
    if (record == nullptr || !IsInterfaceThread()) {
        return nullptr;
    }
    LONG width = 0;
    LONG height = 0;
    ClientSizeOf(*record, width, height);
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) {
        return nullptr;
    }
    // The earliest created child wins where several overlap, and hidden ones count too. Right and
    // bottom edges are exclusive: a child at x 10 with width 20 covers 10 to 29.
    for (HWND child : record->children) {
        auto childRecord = LookupWindow(child);
        if (childRecord != nullptr && point.x >= childRecord->x &&
            point.x < childRecord->x + childRecord->width && point.y >= childRecord->y &&
            point.y < childRecord->y + childRecord->height) {
            return child;
        }
    }
    return parent;
}
