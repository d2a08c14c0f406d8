// Key codes between the toolkit and the virtual keys.
#pragma once

#include "platform/win32_types.h"

// 0 and Qt::Key_unknown for a key that has no counterpart.
WPARAM VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtual(WPARAM virtualKey);
