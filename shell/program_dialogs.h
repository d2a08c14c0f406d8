// The Setup dialog, which shows and changes the seven parameters, and the About dialog.
#pragma once

#include "model/identifiers.h"
#include "platform/dialogs.h"

// Each runs its dialog modally, owned by `owner`, and returns when it closes; the result is not
// used. A run goes on while either is open.
void OpenSetupDialog(HWND owner);
void OpenAboutDialog(HWND owner);

// Initialisation shows the settings; OK stores all seven fields; Cancel (also Esc and the close
// box) stores nothing.
INT_PTR SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Any command ends the About dialog.
INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
