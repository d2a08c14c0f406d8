// The keyboard's state as it goes with the key message being handled.
#pragma once

#include "platform/win32_types.h"

// A modifier key (VK_SHIFT, VK_CONTROL or VK_MENU) as it was when the key message last taken from
// the queue was typed: negative (the high bit set) while it was held, 0 otherwise; keys typed
// since and still queued do not count. Any other key gives 0. Interface thread.
SHORT GetKeyState(int virtualKey);
