// Brushes, pens, fonts and bitmaps: creation, the stock objects, deletion and descriptions.
#include "platform/core/gdi_objects.h"

#include "platform/gdi.h"
#include "platform/threads.h"
#include "platform/window_api.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// Hands out GDI handles that are plain pointers to records, and tells live ones from stray
// pointers. Created objects enter the live set once they are fully built, and DeleteObject takes
// them out before freeing them. Stock objects are static and are recognised by address, so they
// never enter the set. Lookups compare addresses first and read a record only after a match.
// registryLock guards the set, not the records' contents.
std::mutex registryLock;
std::unordered_set<const void*>& LiveObjects() {
    static std::unordered_set<const void*> live;
    return live;
}

void Register(const void* object) {
    std::lock_guard<std::mutex> guard(registryLock);
    LiveObjects().insert(object);
}

// Indexed by stock number minus WHITE_BRUSH, so the rows must stay in the order of the constants.
PlatformBrush stockBrushes[] = {
    {{GdiKind::Brush, true}, 0x00FFFFFF, false}, // WHITE_BRUSH
    {{GdiKind::Brush, true}, 0x00C0C0C0, false}, // LTGRAY_BRUSH
    {{GdiKind::Brush, true}, 0x00808080, false}, // GRAY_BRUSH
    {{GdiKind::Brush, true}, 0x00404040, false}, // DKGRAY_BRUSH
    {{GdiKind::Brush, true}, 0x00000000, false}, // BLACK_BRUSH
    {{GdiKind::Brush, true}, 0x00000000, true},  // NULL_BRUSH
};
PlatformPen stockPens[] = {
    {{GdiKind::Pen, true}, 0x00FFFFFF, false}, // WHITE_PEN
    {{GdiKind::Pen, true}, 0x00000000, false}, // BLACK_PEN
    {{GdiKind::Pen, true}, 0x00000000, true},  // NULL_PEN
};
PlatformFont systemFont{{GdiKind::Font, true}};

// Compares addresses without reading through the pointer, so any value may be passed. The arrays
// never move, hence no lock.
bool IsStock(const void* object) {
    for (const auto& brush : stockBrushes) {
        if (object == &brush) {
            return true;
        }
    }
    for (const auto& pen : stockPens) {
        if (object == &pen) {
            return true;
        }
    }
    return object == &systemFont;
}

} // namespace

GdiObjectHeader* LookupGdiObject(HGDIOBJ object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (IsStock(object)) {
        // The cast holds only because the header is the first member of each record.
        return static_cast<GdiObjectHeader*>(object);
    }
    std::lock_guard<std::mutex> guard(registryLock);
    return LiveObjects().count(object) != 0 ? static_cast<GdiObjectHeader*>(object) : nullptr;
}

PlatformBitmap* LookupBitmap(HGDIOBJ object) {
    GdiObjectHeader* header = LookupGdiObject(object);
    return header != nullptr && header->kind == GdiKind::Bitmap
               ? reinterpret_cast<PlatformBitmap*>(header)
               : nullptr;
}

// No range check here: `which` must lie between WHITE_BRUSH and NULL_BRUSH, as GetStockObject
// makes sure before calling.
HBRUSH StockBrush(int which) {
    return &stockBrushes[which - WHITE_BRUSH];
}
HPEN StockPen(int which) {
    return &stockPens[which - WHITE_PEN];
}
HFONT StockFont() {
    return &systemFont;
}

HGDIOBJ GetStockObject(int which) {
    ThreadCheckpoint();
    if (which >= WHITE_BRUSH && which <= NULL_BRUSH) {
        return StockBrush(which);
    }
    if (which >= WHITE_PEN && which <= NULL_PEN) {
        return StockPen(which);
    }
    if (which == SYSTEM_FONT) {
        return StockFont();
    }
    return nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    // The program's red, 0x000000FF, is stored as the pixel 0x00FF0000.
    auto* brush = new PlatformBrush{{GdiKind::Brush, false}, PixelFromColour(colour), false};
    Register(brush);
    return brush;
}

HBITMAP CreateBitmap(int width, int height, UINT /*planes*/, UINT bitsPerPixel, const void* bits) {
    // The depth matters only when pixels are supplied; without them any depth is accepted and the
    // surface is 32-bit anyway.
    if (width <= 0 || height <= 0 || (bits != nullptr && bitsPerPixel != 32)) {
        return nullptr;
    }
    auto* bitmap = new PlatformBitmap;
    bitmap->header = {GdiKind::Bitmap, false};
    bitmap->surface = MakeSurface(width, height, 0, false);
    if (bits != nullptr) {
        const auto* source = static_cast<const DWORD*>(bits);
        for (std::size_t i = 0; i < bitmap->surface->pixels.size(); ++i) {
            // `bits` must hold width * height DWORDs, top row first without gaps: a 2 by 3 bitmap
            // reads six. The unused top byte is cleared to keep pixels in the 0x00RRGGBB form.
            bitmap->surface->pixels[i] = source[i] & 0x00FFFFFF;
        }
    }
    Register(bitmap);
    return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC /*reference*/, int width, int height) {
    return CreateBitmap(width, height, 1, 32, nullptr);
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObjectHeader* header = LookupGdiObject(object);
    if (header == nullptr) {
        return FALSE;
    }
    // Deleting a stock object reports success but frees nothing, since it is not on the heap.
    if (header->stock) {
        return TRUE;
    }
    if (header->kind == GdiKind::Bitmap &&
        reinterpret_cast<PlatformBitmap*>(header)->selectedCount.load() > 0) {
        // The bitmap stays registered, so the caller can delete it again once no context holds it.
        return FALSE;
    }
    {
        // Unregistered before the memory is freed; otherwise a lookup could still accept the
        // address of a dead record.
        std::lock_guard<std::mutex> guard(registryLock);
        LiveObjects().erase(object);
    }
    // The header has no virtual destructor, so each record is deleted as its real type; for a
    // bitmap this also releases its share of the surface.
    switch (header->kind) {
    case GdiKind::Brush:
        delete reinterpret_cast<PlatformBrush*>(header);
        break;
    case GdiKind::Pen:
        delete reinterpret_cast<PlatformPen*>(header);
        break;
    case GdiKind::Font:
        delete reinterpret_cast<PlatformFont*>(header);
        break;
    case GdiKind::Bitmap:
        delete reinterpret_cast<PlatformBitmap*>(header);
        break;
    }
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID record) {
    PlatformBitmap* bitmap = LookupBitmap(object);
    if (bitmap == nullptr || record == nullptr || size <= 0) {
        return 0;
    }
    BITMAP description{};
    {
        // Width and height are read under one lock, so a resize cannot mix old and new values.
        std::shared_lock<std::shared_mutex> held(bitmap->surface->lock);
        description.bmWidth = bitmap->surface->width;
        description.bmHeight = bitmap->surface->height;
    }
    description.bmWidthBytes = description.bmWidth * 4;
    description.bmPlanes = 1;
    description.bmBitsPixel = 32;
    // A short buffer gets only the leading bytes of the description, and the result says how many
    // were written.
    int written = size < static_cast<int>(sizeof(BITMAP)) ? size : static_cast<int>(sizeof(BITMAP));
    std::memcpy(record, &description, static_cast<std::size_t>(written));
    return written;
}
