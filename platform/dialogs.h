// Modal dialogs built from dialog templates, their items, and message boxes.
#pragma once

#include "platform/controls.h"
#include "platform/resources.h"

using INT_PTR = std::intptr_t;
// A dialog procedure answers TRUE for a message it handled, FALSE to leave it to the dialog's
// own handling. For WM_INITDIALOG, TRUE puts the focus on the first tab stop.
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog template styles.
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;

// Command identifiers of the standard buttons. Esc and the caption's close box send IDCANCEL.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
// The identifier of a control that has none.
constexpr WORD IDC_STATIC = 0xFFFF;

// Builds the dialog from its template, owned by `owner`, sends WM_INITDIALOG with `parameter`,
// and runs a modal loop until EndDialog; returns EndDialog's result, -1 when the template is
// missing. The loop dispatches the interface thread's messages and serves other threads'
// sent messages. Buttons send WM_COMMAND with their identifier; Enter in an edit field acts as
// the default push button.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM parameter);
// Ends the modal loop of the dialog once the current message is handled.
BOOL EndDialog(HWND dialog, INT_PTR result);

HWND GetDlgItem(HWND dialog, int identifier);
BOOL SetDlgItemTextA(HWND dialog, int identifier, LPCSTR text);
// Copies at most limit - 1 characters and a terminating zero; returns the number of characters
// copied, 0 for an empty field.
UINT GetDlgItemTextA(HWND dialog, int identifier, LPSTR buffer, int limit);

constexpr UINT MB_OK = 0x0000;
// A modal box with the text, the caption and one OK button, owned by `owner` (may be none);
// returns IDOK. Cross-thread messages are served while it is open. Interface thread only.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
