/*
 * Runs the Setup and About dialogs. Setup copies the settings into its controls when it opens and
 * back when OK is pressed, both times by walking SetupFields and passing each text through the
 * shared TextBuffer. The Open functions return only after a dialog procedure has called EndDialog.
 */
#include "shell/program_dialogs.h"

#include "model/memory_blocks.h"
#include "shell/setup_fields.h"
#include "shell/shell_windows.h"

namespace {

void ShowSettings(HWND dialog) {
    for (const SetupField& field : SetupFields) {
        // The formatted text is left in TextBuffer, so it must reach its control before the next
        // field overwrites it.
        FormatSetupField(field);
        SetDlgItemTextA(dialog, field.controlId, TextBuffer);
    }
}

void StoreSettings(HWND dialog) {
    for (const SetupField& field : SetupFields) {
        // The result is the number of characters copied, 0 for an empty control; StoreSetupField
        // gets it together with the text.
        UINT arrived = GetDlgItemTextA(dialog, field.controlId, TextBuffer, SETUP_READ_LIMIT);
        StoreSetupField(field, TextBuffer, static_cast<int>(arrived));
    }
}

} // namespace

INT_PTR SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        ShowSettings(dialog);
        // TRUE lets the system give the focus to the dialog's first control.
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            StoreSettings(dialog);
            EndDialog(dialog, static_cast<INT_PTR>(wParam));
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, static_cast<INT_PTR>(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

void OpenSetupDialog(HWND owner) {
    DialogBoxParamA(ShellWindows.instance, MAKEINTRESOURCEA(DIALOG_SETUP), owner, SetupDialogProc,
                    0);
}

void OpenAboutDialog(HWND owner) {
    DialogBoxParamA(ShellWindows.instance, MAKEINTRESOURCEA(DIALOG_ABOUT), owner, AboutDialogProc,
                    0);
}
