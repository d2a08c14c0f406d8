// The toolkit's focus followed by the layer's: a control's widget that gets the focus from the
// toolkit (a click, a Tab inside a dialog) makes its window the focus window.
#pragma once

#include "platform/win32_types.h"

class QWidget;

void FollowNativeFocus(QWidget* widget, HWND window);
