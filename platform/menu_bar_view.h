// What a window's menu bar shows, as the toolkit holds it, for checks that the bar follows its
// menu.
#pragma once

#include "platform/win32_types.h"

// Whether the command's item in the top-level window's menu bar shows a check mark; FALSE also
// for a window without a menu bar or without such an item. Interface thread.
BOOL IsMenuBarItemShownChecked(HWND window, UINT identifier);
