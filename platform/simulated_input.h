// Input made as the toolkit would deliver it from the user, for tests and tools without a
// display: each goes through the same translation into messages as real input.
#pragma once

#include "platform/window_messages.h"

// A mouse event at client position (x, y) of the window: `message` is WM_MOUSEMOVE or a
// button's WM_*BUTTONDOWN / WM_*BUTTONUP, `keyState` the MK_* bits held after it.
void SimulateMouseInput(HWND window, UINT message, int x, int y, WPARAM keyState);
// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the user) with the
// pointer at client position (x, y) of the window and the MK_* bits `keyState` held.
void SimulateMouseWheel(HWND window, int x, int y, int delta, WPARAM keyState);
// A key press or release (WM_KEYDOWN or WM_KEYUP) of a virtual key, typing `character` (0 for
// none); `shift` and `control` are the modifiers held.
void SimulateKeyInput(HWND window, UINT message, WPARAM virtualKey, char character, bool shift,
                      bool control);
// The user dragging a top-level window's frame to a new size.
void SimulateUserResize(HWND window, int width, int height);
// The user asking to close a top-level window.
void SimulateCloseRequest(HWND window);
// The user typing Alt+letter (an access key, such as a menu's) into the window's top-level
// window, which becomes the active window first.
void SimulateAccessKey(HWND window, char letter);
// A key press and release typed into what is in front: an open drop-down menu or completion
// list, else the open modal dialog, message box or file dialog (its focused control: a file
// dialog's name field when it opens). FALSE, typing nothing, when none is open.
BOOL SimulateKeyToFront(WPARAM virtualKey, char character);
// Text (UTF-8) typed into what is in front, one character's press and release after another,
// each to what is in front at that moment; FALSE, typing nothing, when nothing is open.
BOOL SimulateTextToFront(LPCSTR text);
