// What the core asks of the backend for the widgets of modal windows: a dialog's, made for its
// record, and a message box's. Both are modal for the whole program and placed centred over
// their owner's window (the screen's, without one). Implemented by the backend; interface
// thread only.
#pragma once

#include "platform/core/window_record.h"

// The dialog window's widget, made from its record (caption, size) for `owner`'s top-level
// window, and not yet shown. Esc and the close box (`closeBox`) post the Cancel command.
void CreateDialogWidget(PlatformWindow& record, HWND owner, bool closeBox);
void ShowDialogWidget(PlatformWindow& record);

// A message box with the text and the caption (UTF-8), the buttons, icon and default button of
// `type` (MB_*), over `owner`'s top-level window, shown. Once the user has closed it, `answer`
// becomes IDOK, IDYES or IDNO (Esc and the close box: IDNO for Yes and No) and the interface
// thread wakes.
struct MessageBoxWidget;
MessageBoxWidget* ShowMessageBoxWidget(HWND owner, LPCSTR text, LPCSTR caption, UINT type,
                                       int& answer);
// Lets the box go, once its modal loop has ended.
void CloseMessageBoxWidget(MessageBoxWidget* box);
