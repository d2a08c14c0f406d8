// Where the widgets of modal windows go: over their owner's top-level window. Interface thread
// only.
#pragma once

#include "platform/win32_types.h"

class QWidget;

// The frame of the owner's top-level window, or none.
QWidget* OwnerWidgetOf(HWND owner);
// Places a dialog or box about to be shown centred over its owner's window (the screen's,
// without one). The toolkit's own placement guesses a frame where there is none.
void CentreOverOwner(QWidget* dialog, QWidget* owner);
