// Lines of one pixel width (MoveToEx and LineTo of platform/gdi.h): the current position, and a
// Bresenham walk that touches each pixel once and leaves out the end point, combining the pen
// with each pixel by the mix mode.
#include "platform/core/device_context.h"
#include "platform/core/raster_ops.h"
#include "platform/threads.h"

#include <cstdlib>

// Draws lines into a device context, whose record carries the current position from call to call.
// MoveToEx sets that position; LineTo starts there and leaves its own end as the next start, so
// successive calls draw a connected path. The pixels are mixed in the callback given to
// DrawIntoContext, which returns the bounding box of what it touched.
BOOL MoveToEx(HDC context, int x, int y, POINT* previous) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr) {
        return FALSE;
    }
    if (previous != nullptr) {
        *previous = record->position;
    }
    record->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC context, int x, int y) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr) {
        return FALSE;
    }
    POINT start = record->position;
    // The position moves before the pen is checked, so a missing or hollow pen or R2_NOP still
    // moves the start of the next line.
    record->position = POINT{x, y};
    GdiObjectHeader* header = LookupGdiObject(record->pen);
    if (header == nullptr || header->kind != GdiKind::Pen) {
        return FALSE;
    }
    const auto& pen = *reinterpret_cast<PlatformPen*>(header);
    if (pen.hollow || record->mixMode == R2_NOP) {
        return TRUE;
    }
    int mode = record->mixMode;
    return DrawIntoContext(*record, [&](PixelSurface& surface, const RECT& drawable) {
        RECT changed{0, 0, 0, 0};
        long long px = start.x;
        long long py = start.y;
        long long deltaX = std::llabs(static_cast<long long>(x) - px);
        long long deltaY = -std::llabs(static_cast<long long>(y) - py);
        int stepX = px < x ? 1 : -1;
        int stepY = py < y ? 1 : -1;
        long long error = deltaX + deltaY;
        // From (0,0) to (3,1) the error starts at 3 - 1 = 2; the walk paints (0,0), (1,0) and
        // (2,1), then stops at (3,1). Equal ends paint nothing.
        while (px != x || py != y) {
            // Clipping tests each pixel and leaves the walk alone, so a partly hidden line keeps
            // its slope.
            if (px >= drawable.left && px < drawable.right && py >= drawable.top &&
                py < drawable.bottom) {
                DWORD& pixel = surface.pixels[static_cast<std::size_t>(py) * surface.width +
                                              static_cast<std::size_t>(px)];
                pixel = ApplyMixMode(mode, pen.pixel, pixel);
                changed = UnionOfRects(changed,
                                       RECT{static_cast<LONG>(px), static_cast<LONG>(py),
                                            static_cast<LONG>(px + 1), static_cast<LONG>(py + 1)});
            }
            // Both tests use the error from before either step, so one pass can move diagonally.
            long long doubled = 2 * error;
            if (doubled >= deltaY) {
                error += deltaY;
                px += stepX;
            }
            if (doubled <= deltaX) {
                error += deltaX;
                py += stepY;
            }
        }
        return changed;
    });
}
