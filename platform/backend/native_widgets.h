// The toolkit's widgets behind a window, kept in the window's record for the backend alone:
// a frame (the window's rectangle and border; for a top-level window, the native window) and a
// client widget that shows the pixels and takes the input. A control's one widget is both; a
// combo box's edit field has the box's as its client and no frame. Interface thread only.
#pragma once

#include "platform/core/window_record.h"

class QWidget;

struct NativeWidgets {
    QWidget* frame = nullptr;
    QWidget* client = nullptr;
};

// The window's widgets, none before they are made and after they are destroyed.
QWidget* FrameWidgetOf(const PlatformWindow& record);
QWidget* ClientWidgetOf(const PlatformWindow& record);
void SetNativeWidgets(PlatformWindow& record, QWidget* frame, QWidget* client);
