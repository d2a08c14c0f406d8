// Window texts: SetWindowTextA and GetWindowTextA of platform/controls.h. The record keeps the
// text; the widget shows it, and an edit field's widget holds what the user typed.
#include "platform/controls.h"
#include "platform/core/backend_window_texts.h"
#include "platform/core/interface_thread.h"
#include "platform/core/window_record.h"

#include <algorithm>
#include <cstring>

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    auto record = LookupWindow(window);
    if (record == nullptr || !IsInterfaceThread()) {
        return FALSE;
    }
    record->text = text != nullptr ? text : "";
    if (record->controlKind == ControlKind::ComboBox) {
        if (HWND edit = EditFieldOf(*record)) {
            return SetWindowTextA(edit, text);
        }
        return TRUE;
    }
    ShowTextInWidget(*record);
    return TRUE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int limit) {
    auto record = LookupWindow(window);
    if (record == nullptr || buffer == nullptr || limit <= 0 || !IsInterfaceThread()) {
        return 0;
    }
    std::string text;
    if (!EditFieldText(*record, text)) {
        text = record->text;
    }
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(limit - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
