// What the core asks of the backend for menus: the check marks of the menu bar built from a
// menu, shown as the menu's record holds them. Implemented by the backend; interface thread only.
#pragma once

#include "platform/win32_types.h"

// Shows every command item's check mark as the record has it, in the menu bar built from the
// menu if there is one.
void ShowMenuChecks(HMENU menu);
