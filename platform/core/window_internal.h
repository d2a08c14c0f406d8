// What the files of the window core share among themselves: size changes, invalidation,
// painting's erase, the toolkit widgets behind a window, and input turned into messages.
// Interface thread only.
#pragma once

#include "platform/core/window_record.h"

// A client area of the new size: the surface follows, invalidation per the class styles (when
// `repaint`), then WM_SIZE of the given kind when the size changed or was never announced.
void ApplyClientSize(const std::shared_ptr<PlatformWindow>& record, LONG width, LONG height,
                     WPARAM kind, bool repaint);
void InvalidateClientArea(PlatformWindow& record, const RECT* area, bool erase);
// The first shown window, in creation order, that has an invalid area.
std::shared_ptr<PlatformWindow> NextWindowToPaint();
void EraseWithClassBrush(const PlatformWindow& record, HDC context);

// Focus and capture forget a window that goes away.
void ForgetFocusAndCapture(HWND window);
HWND FocusWindow();

// The toolkit's widgets of a window: made hidden, placed from the record, shown, destroyed.
void CreateNativeWidgets(const std::shared_ptr<PlatformWindow>& record, int x, int y);
void PlaceNativeWidgets(PlatformWindow& record);
void ShowNativeWidgets(PlatformWindow& record, int command);
void HideNativeWidgets(PlatformWindow& record);
void DestroyNativeWidgets(PlatformWindow& record);
// A top-level window's client size as its frame lays it out now.
void LaidOutClientSize(PlatformWindow& record, LONG& width, LONG& height);
void GiveNativeFocus(PlatformWindow& record);
// Makes the top-level window the active one, which gets the keyboard (with or without a window
// manager).
void ActivateNativeWindow(PlatformWindow& record);
// After a modal dialog or message box has closed: the window that had the focus before (or the
// owner, when that one is gone) is active again and has the keyboard.
void ReturnFocusAfterModal(HWND focusBefore, HWND owner);
void GrabNativeMouse(PlatformWindow& record, bool grab);

// Queues an input message (mouse moves coalesce with a queued move of the same window);
// a key message carries the character it types and the modifier keys held with it.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD character,
                      DWORD modifiers = 0);
// The modifier keys held with the key message last taken from the queue (WM_CHAR made from a
// key press included): the keyboard state that goes with the key being handled now, not with
// keys typed since and still queued.
DWORD ModifiersOfCurrentKey();
