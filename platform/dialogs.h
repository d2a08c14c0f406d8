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

// Message box types: the buttons (low four bits), the icon (next four) and the default button.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;

// The answers of a Yes/No box.
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A modal box with the text, the caption (both UTF-8) and its buttons, owned by `owner` (may be
// none), centred over the owner's window. MB_OK: one OK button, IDOK whatever closes it.
// MB_YESNO: Yes and No, IDYES or IDNO; Enter presses the default button (Yes, or No with
// MB_DEFBUTTON2), while Esc and the close box answer IDNO. The icon bits choose the picture
// beside the text; other bits are ignored. Cross-thread messages are served while the box is
// open. Interface thread only: 0 elsewhere.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
