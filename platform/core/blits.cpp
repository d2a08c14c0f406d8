// BitBlt, PatBlt, FillRect and single pixels of platform/gdi.h: clip to the destination's
// drawable area (and to the source's bounds), then combine row by row.
#include "platform/core/device_context.h"
#include "platform/core/raster_ops.h"
#include "platform/threads.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// A brush for which BrushPixel yields no pixel counts as pattern 0, so the blit still goes ahead;
// FillRect, in contrast, gives up on such a brush.
DWORD PatternOf(const PlatformDeviceContext& context) {
    DWORD pixel = 0;
    return BrushPixel(context.brush, pixel) ? pixel : 0;
}

// Right and bottom are exclusive. They come from EdgeAfter because a plain x + width can overflow
// when x lies near the end of the int range.
RECT TargetRect(int x, int y, int width, int height) {
    return RECT{x, y, EdgeAfter(x, width), EdgeAfter(y, height)};
}

// Combines `area` of the destination with the source pixels that lie under it, the source
// shifted by (dx, dy) from destination to source coordinates.
void CombineArea(PixelSurface& destination, const PixelSurface* source, LONG dx, LONG dy,
                 const RECT& area, DWORD pattern, BYTE code) {
    // Nothing is checked here: callers pass a non-empty area already clipped to the destination
    // and, shifted by (dx, dy), to the source.
    int count = area.right - area.left;
    std::vector<DWORD> copy;
    // With dy = -1, for example, row 5 is written from row 4; without the copy, row 6 would then
    // read the new row 5 instead of the old one.
    if (source == &destination) {
        // Overlapping copy within one surface: read the source rows before writing any.
        copy.reserve(static_cast<std::size_t>(count) * (area.bottom - area.top));
        for (LONG row = area.top; row < area.bottom; ++row) {
            const DWORD* from = &source->pixels[static_cast<std::size_t>(row + dy) * source->width +
                                                (area.left + dx)];
            copy.insert(copy.end(), from, from + count);
        }
    }
    for (LONG row = area.top; row < area.bottom; ++row) {
        DWORD* to =
            &destination.pixels[static_cast<std::size_t>(row) * destination.width + area.left];
        const DWORD* from = nullptr;
        if (source == &destination) {
            // The copy holds only the area, packed: its rows are count pixels apart, not the
            // surface's width, and the first one belongs to area.top.
            from = &copy[static_cast<std::size_t>(row - area.top) * count];
        } else if (source != nullptr) {
            from = &source->pixels[static_cast<std::size_t>(row + dy) * source->width +
                                   (area.left + dx)];
        }
        // Without a source, from is still null here, so the code must be one that does not read
        // the source.
        CombineRow(to, from, pattern, count, code);
    }
}

} // namespace

// The source context is looked up only when the operation reads it, so a pure pattern operation
// works with any source handle. The pattern comes from the destination's brush.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD operation) {
    ThreadCheckpoint();
    PlatformDeviceContext* target = LookupContext(destination);
    BYTE code = TernaryCode(operation);
    bool readsSource = OperationReadsSource(code);
    PlatformDeviceContext* from = readsSource ? LookupContext(source) : nullptr;
    if (target == nullptr || (readsSource && from == nullptr)) {
        return FALSE;
    }
    // Tested after the handles, so a bad handle fails even for an empty size. Negative sizes draw
    // nothing; they do not mirror.
    if (width <= 0 || height <= 0) {
        return TRUE;
    }
    DWORD pattern = PatternOf(*target);
    PixelSurface* sourceSurface = from != nullptr ? from->surface.get() : nullptr;
    // A source 2^31 pixels or more away from the destination lies beyond every pixel of it (no
    // surface is that large); the offsets below are then left unformed, as they would overflow.
    long long farX = static_cast<long long>(sourceX) - x;
    long long farY = static_cast<long long>(sourceY) - y;
    // The limit is the same on both sides, which also rules out -2^31, so dx and dy can be negated
    // below.
    if (sourceSurface != nullptr && (std::llabs(farX) > INT_MAX || std::llabs(farY) > INT_MAX)) {
        return TRUE;
    }
    LONG dx = sourceSurface != nullptr ? static_cast<LONG>(farX) : 0;
    LONG dy = sourceSurface != nullptr ? static_cast<LONG>(farY) : 0;
    auto draw = [&](PixelSurface& surface, const RECT& drawable) {
        RECT area = IntersectionOfRects(TargetRect(x, y, width, height), drawable);
        if (sourceSurface != nullptr) {
            // The source's bounds in destination coordinates. With x = 10, sourceX = 30 and both
            // widths 100, dx is 20 and the source spans -20 to 80, so columns 10 to 79 are drawn,
            // the last from source column 99.
            RECT underSource{-dx, -dy, EdgeAfter(-dx, sourceSurface->width),
                             EdgeAfter(-dy, sourceSurface->height)};
            area = IntersectionOfRects(area, underSource);
        }
        if (!IsRectEmpty(area)) {
            CombineArea(surface, sourceSurface, dx, dy, area, pattern, code);
        }
        return area;
    };
    // Within one surface no second lock is taken: locking a shared_mutex again on the thread that
    // already holds it is undefined.
    if (sourceSurface == nullptr || sourceSurface == target->surface.get()) {
        return DrawIntoContext(*target, draw);
    }
    // Two surfaces: the source held shared, both locks always taken in address order.
    if (sourceSurface < target->surface.get()) {
        std::shared_lock<std::shared_mutex> reading(sourceSurface->lock);
        return DrawIntoContext(*target, draw);
    }
    // Here the destination comes first in address order, so the source is locked inside the
    // callback. Otherwise two threads blitting between the same surfaces in opposite directions
    // could each hold one lock and wait for the other.
    return DrawIntoContext(*target, [&](PixelSurface& surface, const RECT& drawable) {
        std::shared_lock<std::shared_mutex> reading(sourceSurface->lock);
        return draw(surface, drawable);
    });
}

BOOL PatBlt(HDC context, int x, int y, int width, int height, DWORD operation) {
    ThreadCheckpoint();
    PlatformDeviceContext* target = LookupContext(context);
    BYTE code = TernaryCode(operation);
    // An operation that needs a source is refused, as CombineArea gets none here.
    if (target == nullptr || OperationReadsSource(code)) {
        return FALSE;
    }
    if (width <= 0 || height <= 0) {
        return TRUE;
    }
    DWORD pattern = PatternOf(*target);
    return DrawIntoContext(*target, [&](PixelSurface& surface, const RECT& drawable) {
        RECT area = IntersectionOfRects(TargetRect(x, y, width, height), drawable);
        if (!IsRectEmpty(area)) {
            CombineArea(surface, nullptr, 0, 0, area, pattern, code);
        }
        return area;
    });
}

// Paints with the brush passed in, not the context's own, and returns 1 even when clipping leaves
// nothing to paint.
int FillRect(HDC context, const RECT* rect, HBRUSH brush) {
    ThreadCheckpoint();
    PlatformDeviceContext* target = LookupContext(context);
    DWORD pixel = 0;
    if (target == nullptr || rect == nullptr || !BrushPixel(brush, pixel)) {
        return 0;
    }
    DrawIntoContext(*target, [&](PixelSurface& surface, const RECT& drawable) {
        RECT area = IntersectionOfRects(*rect, drawable);
        if (!IsRectEmpty(area)) {
            CombineArea(surface, nullptr, 0, 0, area, pixel, TernaryCode(PATCOPY));
        }
        return area;
    });
    return 1;
}

COLORREF SetPixel(HDC context, int x, int y, COLORREF colour) {
    ThreadCheckpoint();
    PlatformDeviceContext* target = LookupContext(context);
    if (target == nullptr) {
        return CLR_INVALID;
    }
    // Stays false unless the callback finds the pixel drawable, so a clipped pixel is reported as
    // CLR_INVALID.
    bool inside = false;
    DrawIntoContext(*target, [&](PixelSurface& surface, const RECT& drawable) {
        RECT area = IntersectionOfRects(RECT{x, y, x + 1, y + 1}, drawable);
        inside = !IsRectEmpty(area);
        if (inside) {
            surface.pixels[static_cast<std::size_t>(y) * surface.width + x] =
                PixelFromColour(colour);
        }
        return area;
    });
    // Returns the colour asked for, not one read back. Clearing the top byte keeps it distinct
    // from CLR_INVALID, whose bits are all set.
    return inside ? (colour & 0x00FFFFFF) : CLR_INVALID;
}

COLORREF GetPixel(HDC context, int x, int y) {
    ThreadCheckpoint();
    PlatformDeviceContext* target = LookupContext(context);
    if (target == nullptr) {
        return CLR_INVALID;
    }
    PixelSurface& surface = *target->surface;
    // Reading bypasses DrawIntoContext, so the lock is taken here, before the bounds are worked
    // out, and held until the pixel has been read.
    std::shared_lock<std::shared_mutex> reading(surface.lock);
    RECT area = IntersectionOfRects(RECT{x, y, x + 1, y + 1}, DrawableArea(*target));
    if (IsRectEmpty(area)) {
        return CLR_INVALID;
    }
    return ColourFromPixel(surface.pixels[static_cast<std::size_t>(y) * surface.width + x]);
}
