// A window's client size: what a change of it sets off, and the client size a child window's
// rectangle leaves inside its border. Interface thread only.
#pragma once

#include "platform/core/window_record.h"

// A client area of the new size: the surface follows, invalidation per the class styles (when
// `repaint`), then WM_SIZE of the given kind when the size changed or was never announced.
void ApplyClientSize(const std::shared_ptr<PlatformWindow>& record, LONG width, LONG height,
                     WPARAM kind, bool repaint);
// A child window's client size: its rectangle less its border.
void ClientSizeFromWindowSize(const PlatformWindow& record, LONG& width, LONG& height);
