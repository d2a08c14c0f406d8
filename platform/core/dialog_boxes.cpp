// Modal dialogs from dialog templates: the dialog window and its controls, WM_INITDIALOG, the
// modal loop, EndDialog, and the texts of dialog items. Implements the dialogs of
// platform/dialogs.h.
#include "platform/core/dialog_boxes.h"

#include "platform/core/backend_modal_widgets.h"
#include "platform/core/focus_capture.h"
#include "platform/core/interface_thread.h"
#include "platform/core/modal_loop.h"
#include "platform/core/window_record.h"
#include "platform/dialogs.h"
#include "platform/message_loop.h"

#include <unordered_map>

namespace {

// Runs a modal dialog inside one call of DialogBoxParamA, which keeps this state on its stack and
// lists it by window handle while the dialog is open. DialogWindowProc finds the state through
// that list and offers each message to the caller's procedure before the default handling.
// EndDialog only marks the state and wakes the loop; DialogBoxParamA then destroys the window,
// removes the entry and returns the stored result. The item functions find a control by its
// identifier among the dialog's children.
struct DialogState {
    DLGPROC procedure = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};

// The open dialogs (nested ones too). Interface thread only.
std::unordered_map<HWND, DialogState*>& OpenDialogs() {
    static std::unordered_map<HWND, DialogState*> open;
    return open;
}

// Gives null for a window that is not an open dialog. DialogWindowProc then uses its default
// handling, and EndDialog returns FALSE.
DialogState* StateOf(HWND dialog) {
    auto found = OpenDialogs().find(dialog);
    return found != OpenDialogs().end() ? found->second : nullptr;
}

// Four horizontal units make one base width and eight vertical units one base height. With a base
// of 8 by 16, X(100) is 200 and Y(50) is 100. Multiplying first keeps the precision: with a base
// width of 7, X(5) is 35 / 4 = 8.
struct DialogUnits {
    int horizontal;
    int vertical;
    int X(int units) const { return units * horizontal / 4; }
    int Y(int units) const { return units * vertical / 8; }
};

DialogUnits CurrentDialogUnits() {
    auto units = static_cast<DWORD>(GetDialogBaseUnits());
    return DialogUnits{LOWORD(units), HIWORD(units)};
}

// The dialog window, with its widget sized and placed from the template but not yet shown.
std::shared_ptr<PlatformWindow> MakeDialogWindow(const DialogTemplate& dialogTemplate, HWND owner,
                                                 const DialogUnits& units) {
    auto record = std::make_shared<PlatformWindow>();
    record->windowClass = LookupWindowClass(DIALOG_CLASS);
    // This is the class's procedure. The caller's DLGPROC is not a window procedure and is reached
    // through DialogState.
    record->procedure = record->windowClass->procedure;
    record->controlKind = ControlKind::Dialog;
    record->style = dialogTemplate.style;
    record->text = dialogTemplate.caption != nullptr ? dialogTemplate.caption : "";
    int width = units.X(dialogTemplate.width);
    int height = units.Y(dialogTemplate.height);
    record->width = width;
    record->height = height;
    record->surface = MakeSurface(width, height, 0, false);
    record->sizeAnnounced = true;
    RegisterWindowRecord(record);
    CreateDialogWidget(*record, owner, (dialogTemplate.style & WS_SYSMENU) != 0);
    return record;
}

// The controls in template order, which is the tab order; returns the first tab stop.
HWND MakeDialogControls(const DialogTemplate& dialogTemplate, HWND dialog, HINSTANCE instance,
                        const DialogUnits& units) {
    HWND firstTabStop = nullptr;
    for (SIZE_T index = 0; index < dialogTemplate.controlCount; ++index) {
        const DialogControlTemplate& control = dialogTemplate.controls[index];
        // A child window has no menu, so the menu argument carries its identifier. A control that
        // cannot be made is skipped and the rest still follow.
        HWND made = CreateWindowExA(
            0, control.className, control.text, control.style | WS_CHILD | WS_VISIBLE,
            units.X(control.x), units.Y(control.y), units.X(control.width), units.Y(control.height),
            dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.identifier)), instance,
            nullptr);
        if (made != nullptr && firstTabStop == nullptr && (control.style & WS_TABSTOP)) {
            firstTabStop = made;
        }
    }
    return firstTabStop;
}

} // namespace

LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = StateOf(window);
    if (state != nullptr && state->procedure != nullptr) {
        INT_PTR answer = state->procedure(window, message, wParam, lParam);
        // A nonzero answer means the message is handled. For WM_INITDIALOG a zero answer counts
        // too, since it decides about the first focus, so it must not be replaced by the default
        // result.
        if (answer != 0 || message == WM_INITDIALOG) {
            return answer;
        }
    }
    switch (message) {
    case WM_CLOSE:
        // Closing is turned into a Cancel command, so the dialog procedure decides whether to call
        // EndDialog. Passing WM_CLOSE on to DefWindowProcA would destroy the window at once.
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Returns -1 when the dialog cannot be started. If the window is destroyed without EndDialog, the
// result keeps its initial 0.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM parameter) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateName);
    if (dialogTemplate == nullptr || !PlatformStarted() || !IsInterfaceThread()) {
        return -1;
    }
    // Read before any window is made, as the dialog will move the focus.
    HWND focusBefore = GetFocus();
    DialogUnits units = CurrentDialogUnits();
    auto record = MakeDialogWindow(*dialogTemplate, owner, units);
    HWND dialog = HandleOf(record.get());
    DialogState state;
    state.procedure = procedure;
    // Listed before the controls and WM_INITDIALOG, so the procedure gets those messages and may
    // already call EndDialog. The list points to a local variable, so the entry must be gone
    // before this function returns.
    OpenDialogs()[dialog] = &state;

    HWND firstTabStop = MakeDialogControls(*dialogTemplate, dialog, instance, units);
    LRESULT focusFirst =
        CallProcedureOf(record, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), parameter);
    // A dialog ended or destroyed during WM_INITDIALOG is never shown and its loop never starts.
    if (!state.ended && IsWindow(dialog)) {
        record->visible = true;
        record->style |= WS_VISIBLE;
        ShowDialogWidget(*record);
        // A zero answer to WM_INITDIALOG means that the procedure has placed the focus itself.
        if (focusFirst != 0 && firstTabStop != nullptr) {
            SetFocus(firstTabStop);
        }
        RunModalLoop([&] { return state.ended || !IsWindow(dialog); });
    }
    DestroyWindow(dialog); // the dialog procedure still sees WM_DESTROY
    OpenDialogs().erase(dialog);
    ReturnFocusAfterModal(focusBefore, owner); // back where the user left it
    return state.result;
}

// The window still exists when this returns. A second call before the loop ends replaces the
// result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = IsInterfaceThread() ? StateOf(dialog) : nullptr;
    if (state == nullptr) {
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    // The loop tests its condition again only once it runs, so a waiting thread has to be woken.
    WakeInterfaceThread();
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int identifier) {
    auto record = LookupWindow(dialog);
    if (record == nullptr) {
        return nullptr;
    }
    for (HWND child : record->children) {
        auto control = LookupWindow(child);
        // Only the low 16 bits count, so the identifier -1 finds a control whose id is 65535. The
        // first match among the direct children wins.
        if (control != nullptr &&
            (control->childId & 0xFFFF) == (static_cast<UINT>(identifier) & 0xFFFF)) {
            return child;
        }
    }
    return nullptr;
}

BOOL SetDlgItemTextA(HWND dialog, int identifier, LPCSTR text) {
    HWND item = GetDlgItem(dialog, identifier);
    return item != nullptr ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int identifier, LPSTR buffer, int limit) {
    HWND item = GetDlgItem(dialog, identifier);
    if (item == nullptr) {
        // A missing item leaves an empty string where the buffer has room for one, so the caller
        // does not read old contents.
        if (buffer != nullptr && limit > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, buffer, limit));
}
