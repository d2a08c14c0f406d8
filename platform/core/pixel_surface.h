// The pixels of a window or a bitmap: 32-bit 0x00RRGGBB, row by row, with the lock that makes
// each drawing call whole. Window surfaces also note what changed since they were last shown.
#pragma once

#include "platform/win32_types.h"

#include <memory>
#include <shared_mutex>
#include <vector>

struct PixelSurface {
    std::shared_mutex lock; // shared to read pixels, exclusive to change them or the size
    LONG width = 0;
    LONG height = 0;
    std::vector<DWORD> pixels; // width * height, top row first
    bool presented = false;    // a window's pixels, shown on screen; fixed at creation
    RECT changed{0, 0, 0, 0};  // changed since last shown (presented surfaces only)
};

std::shared_ptr<PixelSurface> MakeSurface(LONG width, LONG height, DWORD fill, bool presented);

// New size; the pixels that both sizes share stay, new ones take `fill`. Takes the lock; a
// window's surface is then presented whole.
void ResizeSurface(PixelSurface& surface, LONG width, LONG height, DWORD fill);

// With the lock held exclusively: adds `area` to what changed. Returns true when the surface
// had nothing waiting to be shown, so that the caller asks for a presentation (after unlocking).
bool NoteSurfaceChange(PixelSurface& surface, const RECT& area);

// Surface colours are 0x00RRGGBB; the program's colours are 0x00BBGGRR.
constexpr DWORD PixelFromColour(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr COLORREF ColourFromPixel(DWORD pixel) {
    return PixelFromColour(pixel);
}
