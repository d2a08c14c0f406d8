// The dialog base units that follow from the system font, and the system colours:
// GetDialogBaseUnits and GetSysColor of platform/window_api.h.
#include "platform/core/backend_text.h"
#include "platform/window_api.h"

// Horizontal: the average letter width; vertical: the font's height.
LONG GetDialogBaseUnits() {
    const TEXTMETRICA& metrics = SystemFontMetrics();
    return static_cast<LONG>((static_cast<DWORD>(metrics.tmHeight) << 16) |
                             (static_cast<DWORD>(SystemFontLetterWidth()) & 0xFFFF));
}

COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_WINDOWFRAME:
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_BTNFACE:
    case COLOR_SCROLLBAR:
        return RGB(192, 192, 192);
    case COLOR_GRAYTEXT:
        return RGB(128, 128, 128);
    case COLOR_BACKGROUND:
        return RGB(0, 128, 128);
    default:
        return RGB(0, 0, 0);
    }
}
