// The system's common dialogs for choosing a file to open or a name to save under. Paths are the
// program's bytes, read and written as UTF-8.
#pragma once

#include "platform/win32_types.h"

// A hook procedure of the classic record; never called.
using LPOFNHOOKPROC = UINT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the file dialogs are asked and what they answer, in the classic field order.
struct OPENFILENAMEA {
    DWORD lStructSize;       // sizeof(OPENFILENAMEA); another size fails with CDERR_STRUCTSIZE
    HWND hwndOwner;          // the window the dialog is centred over and modal to; may be none
    HINSTANCE hInstance;     // ignored
    LPCSTR lpstrFilter;      // "Description\0pattern;pattern\0...\0\0", or none for all files
    LPSTR lpstrCustomFilter; // ignored
    DWORD nMaxCustFilter;    // ignored
    DWORD nFilterIndex;      // 1-based filter shown first (0 or too large: the first); written back
    LPSTR lpstrFile;         // in: the initial name (may be empty); out: the full path chosen
    DWORD nMaxFile;          // size of lpstrFile in bytes, the terminating zero included
    LPSTR lpstrFileTitle;    // out, when given: the chosen name without its folder
    DWORD nMaxFileTitle;     // size of lpstrFileTitle in bytes
    LPCSTR lpstrInitialDir;  // the folder shown first; none: the current folder
    LPCSTR lpstrTitle;       // the caption; none: "Open" or "Save As"
    DWORD Flags;             // OFN_* below; others are ignored
    WORD nFileOffset;        // out: where the name starts in lpstrFile
    WORD nFileExtension;     // out: where the extension starts (after the dot), else the zero's
    LPCSTR lpstrDefExt;      // extension without the dot, added to a name typed without one
    LPARAM lCustData;        // ignored
    LPOFNHOOKPROC lpfnHook;  // ignored
    LPCSTR lpTemplateName;   // ignored
};

// Asks before the save dialog accepts an existing file; No returns to the dialog.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
// Accepted; the dialogs have no read-only box to hide.
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
// The folder of the name typed must exist, else a warning and back to the dialog.
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
// The file typed must exist (implies OFN_PATHMUSTEXIST), else a warning and back to the dialog.
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// CommDlgExtendedError's answers.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;     // lStructSize is not sizeof(OPENFILENAMEA)
constexpr DWORD CDERR_INITIALIZATION = 0x0002; // no lpstrFile, or not on the interface thread
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003; // the path chosen does not fit into lpstrFile

// The dialogs: modal for the whole program, centred over the owner's window; the interface
// thread's messages and other threads' sent messages are served while one is open, and the
// focus returns where it was. TRUE with the path in lpstrFile (nFileOffset, nFileExtension,
// nFilterIndex and lpstrFileTitle written back); FALSE when the user cancels (error 0) or on
// failure (CommDlgExtendedError says which). When the path does not fit, the first two bytes of
// lpstrFile hold the size needed (zero included, when nMaxFile is at least 2). Interface thread
// only.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);
BOOL GetSaveFileNameA(OPENFILENAMEA* request);
// Why this thread's last file dialog returned FALSE: 0 for a cancel.
DWORD CommDlgExtendedError();
