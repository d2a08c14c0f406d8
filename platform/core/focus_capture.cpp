// The keyboard focus and the mouse capture: which window gets key messages, and which gets
// mouse messages wherever the pointer is. Implements SetFocus, GetFocus, SetCapture,
// ReleaseCapture and GetCapture of platform/window_api.h.
#include "platform/core/focus_capture.h"

#include "platform/core/backend_widgets.h"
#include "platform/core/interface_thread.h"
#include "platform/core/window_record.h"
#include "platform/threads.h"

#include <atomic>

namespace {

// Focus and capture are each one atomic handle, swapped before the windows concerned are told, so
// a window procedure called on the way already sees the new holder. Handles are kept rather than
// records, and each use looks the window up again, so one that has gone is skipped. Changes belong
// to the interface thread: from elsewhere SetFocus hands the call over, while SetCapture and
// ReleaseCapture refuse.
std::atomic<HWND> focusWindow{nullptr};
std::atomic<HWND> captureWindow{nullptr};

} // namespace

HWND FocusWindow() {
    return focusWindow.load();
}

void ForgetFocusAndCapture(HWND window) {
    if (captureWindow.load() == window) {
        ReleaseCapture();
    }
    // Cleared only if this window still holds the focus, and without WM_KILLFOCUS. A failed
    // exchange overwrites its expected value, hence the local copy.
    HWND expected = window;
    focusWindow.compare_exchange_strong(expected, nullptr);
}

HWND SetFocus(HWND window) {
    ThreadCheckpoint();
    if (!IsInterfaceThread()) {
        if (window != nullptr && LookupWindow(window) == nullptr) {
            return nullptr;
        }
        // The second call, on the interface thread, repeats the lookup and makes the remaining
        // checks there.
        RunOnInterfaceThread([window] { SetFocus(window); });
        return focusWindow.load();
    }
    auto record = LookupWindow(window);
    // Null passes: it leaves no window with the focus, and only the loser gets a message.
    if (window != nullptr && (record == nullptr || record->destroying)) {
        return nullptr;
    }
    if (record != nullptr && record->controlKind == ControlKind::ComboBox) {
        if (HWND edit = EditFieldOf(*record)) {
            return SetFocus(edit); // a combo box takes the focus in its edit field
        }
    }
    HWND previous = focusWindow.load();
    if (previous == window) {
        return previous;
    }
    focusWindow.store(window);
    if (auto losing = LookupWindow(previous); losing != nullptr && !losing->destroying) {
        CallProcedureOf(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    // The WM_KILLFOCUS handler may itself have moved the focus. If A loses it to B and A's handler
    // picks C, the nested call has served C, and B must not take the keyboard back.
    if (record != nullptr && focusWindow.load() == window) {
        GiveNativeFocus(*record);
        CallProcedureOf(record, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

void ReturnFocusAfterModal(HWND focusBefore, HWND owner) {
    HWND window = IsWindow(focusBefore) ? focusBefore : owner;
    auto top = TopLevelOf(window);
    if (top == nullptr || top->destroying) {
        return;
    }
    ActivateNativeWindow(*top);
    SetFocus(window);
    // The layer's focus may not have moved, while the toolkit's went to the closed box.
    if (auto focused = LookupWindow(focusWindow.load());
        focused != nullptr && !focused->destroying) {
        GiveNativeFocus(*focused);
    }
}

HWND GetFocus() {
    return focusWindow.load();
}

HWND SetCapture(HWND window) {
    auto record = LookupWindow(window);
    if (record == nullptr || !IsInterfaceThread()) {
        return nullptr;
    }
    // Swapped first, so that GetCapture inside the loser's WM_CAPTURECHANGED handler names the new
    // window.
    HWND previous = captureWindow.exchange(window);
    if (previous == window) {
        return previous;
    }
    if (auto losing = LookupWindow(previous)) {
        GrabNativeMouse(*losing, false);
        CallProcedureOf(losing, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    GrabNativeMouse(*record, true);
    return previous;
}

BOOL ReleaseCapture() {
    if (!IsInterfaceThread()) {
        return FALSE;
    }
    HWND previous = captureWindow.exchange(nullptr);
    if (auto losing = LookupWindow(previous)) {
        GrabNativeMouse(*losing, false);
        CallProcedureOf(losing, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    return captureWindow.load();
}
