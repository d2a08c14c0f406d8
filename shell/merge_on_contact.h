// The Merge on Contact menu item: a check mark that shows and flips MergeOnContact, which the run
// reads at every frame.
#pragma once

#include "platform/win32_types.h"

// Checks the item when merging is on, unchecks it when off.
void ShowMergeOnContact(HMENU menu);

// Turns merging on when off and off when on, and shows it in the main window's menu.
void ToggleMergeOnContact(HWND mainWindow);
