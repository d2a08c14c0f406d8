// Invalid areas and WM_PAINT's choice of window, and the class brush's erase. Interface thread
// only.
#pragma once

#include "platform/core/window_record.h"

void InvalidateClientArea(PlatformWindow& record, const RECT* area, bool erase);
// The first shown window, in creation order, that has an invalid area.
std::shared_ptr<PlatformWindow> NextWindowToPaint();
void EraseWithClassBrush(const PlatformWindow& record, HDC context);
