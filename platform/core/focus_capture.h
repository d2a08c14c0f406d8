// What the layer's other files need of the keyboard focus and the mouse capture. Interface
// thread only.
#pragma once

#include "platform/win32_types.h"

// Focus and capture forget a window that goes away.
void ForgetFocusAndCapture(HWND window);
HWND FocusWindow();
// After a modal dialog or message box has closed: the window that had the focus before (or the
// owner, when that one is gone) is active again and has the keyboard.
void ReturnFocusAfterModal(HWND focusBefore, HWND owner);
