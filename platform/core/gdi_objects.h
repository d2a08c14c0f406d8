// The layer's records behind brush, pen, font and bitmap handles, and their registry, which
// tells a live handle from anything else.
#pragma once

#include "platform/core/pixel_surface.h"

#include <atomic>
#include <memory>

enum class GdiKind { Brush, Pen, Font, Bitmap };

// The first member of every object record, so that a handle can be asked what it is.
struct GdiObjectHeader {
    GdiKind kind;
    bool stock; // never freed
};

struct PlatformBrush {
    GdiObjectHeader header;
    DWORD pixel; // 0x00RRGGBB
    bool hollow; // NULL_BRUSH: fills nothing
};

struct PlatformPen {
    GdiObjectHeader header;
    DWORD pixel;
    bool hollow; // NULL_PEN: draws nothing
};

struct PlatformFont {
    GdiObjectHeader header;
};

struct PlatformBitmap {
    GdiObjectHeader header;
    std::shared_ptr<PixelSurface> surface;
    std::atomic<int> selectedCount{0}; // memory contexts holding it; it cannot be deleted then
};

// The header of a live object, or none for anything else.
GdiObjectHeader* LookupGdiObject(HGDIOBJ object);
PlatformBitmap* LookupBitmap(HGDIOBJ object);

HBRUSH StockBrush(int which);
HPEN StockPen(int which);
HFONT StockFont();
