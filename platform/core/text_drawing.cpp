// Text in the system font and the focus rectangle: the text calls of platform/gdi.h. Glyphs are
// rendered by the backend into a private mask outside any lock, then set into the context's
// pixels in one call.
#include "platform/core/backend_text.h"
#include "platform/core/device_context.h"
#include "platform/threads.h"

#include <algorithm>

namespace {

// Does no clipping of its own: the area must already lie inside the surface, so callers pass an
// intersection with the drawable rectangle. The all-zero rectangle of an empty intersection runs
// no row and writes nothing.
void FillArea(PixelSurface& surface, const RECT& area, DWORD pixel) {
    for (LONG row = area.top; row < area.bottom; ++row) {
        DWORD* line = &surface.pixels[static_cast<std::size_t>(row) * surface.width];
        std::fill(line + area.left, line + area.right, pixel);
    }
}

} // namespace

// The context is only checked for existence; the metrics are those of the one system font,
// whichever context is asked.
BOOL GetTextMetricsA(HDC context, TEXTMETRICA* metrics) {
    ThreadCheckpoint();
    if (LookupContext(context) == nullptr || metrics == nullptr) {
        return FALSE;
    }
    *metrics = SystemFontMetrics();
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC context, LPCSTR text, int count, SIZE* size) {
    ThreadCheckpoint();
    // A null text is accepted only together with a count of 0.
    if (LookupContext(context) == nullptr || size == nullptr || count < 0 ||
        (count > 0 && text == nullptr)) {
        return FALSE;
    }
    *size = MeasureSystemText(text, count);
    return TRUE;
}

BOOL ExtTextOutA(HDC context, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const int* spacing) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr || (count > 0 && text == nullptr)) {
        return FALSE;
    }
    GlyphMask glyphs = RenderSystemText(text, count, spacing);
    LONG width = glyphs.width;
    LONG height = glyphs.height;
    DWORD textPixel = PixelFromColour(record->textColour);
    DWORD backgroundPixel = PixelFromColour(record->backgroundColour);
    // The callback returns the bounds of the pixels it wrote, in surface coordinates, or an empty
    // rectangle when it wrote none.
    return DrawIntoContext(*record, [&](PixelSurface& surface, const RECT& drawable) {
        RECT changed{0, 0, 0, 0};
        if ((options & ETO_OPAQUE) && rect != nullptr) {
            RECT filled = IntersectionOfRects(*rect, drawable);
            FillArea(surface, filled, backgroundPixel);
            changed = UnionOfRects(changed, filled);
        }
        RECT area = drawable;
        if ((options & ETO_CLIPPED) && rect != nullptr) {
            area = IntersectionOfRects(area, *rect);
        }
        // With x = -3, a width of 10 and a drawable left edge of 0, the cell covers columns 0 to
        // 6, and the mask is read from its column 3 on.
        RECT cell =
            IntersectionOfRects(RECT{x, y, EdgeAfter(x, width), EdgeAfter(y, height)}, area);
        // An opaque fill made above is still reported when no part of the text is visible.
        if (IsRectEmpty(cell)) {
            return changed;
        }
        // The text's cell gets the background colour even without ETO_OPAQUE, so the text replaces
        // what was there.
        FillArea(surface, cell, backgroundPixel);
        for (LONG row = cell.top; row < cell.bottom; ++row) {
            const BYTE* mask = &glyphs.covered[static_cast<std::size_t>(row - y) * width];
            DWORD* line = &surface.pixels[static_cast<std::size_t>(row) * surface.width];
            for (LONG column = cell.left; column < cell.right; ++column) {
                if (mask[column - x] != 0) {
                    line[column] = textPixel;
                }
            }
        }
        return UnionOfRects(changed, cell);
    });
}

// Inverts every second pixel of the outline, so drawing the same rectangle again restores the
// pixels.
BOOL DrawFocusRect(HDC context, const RECT* rect) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    return DrawIntoContext(*record, [&](PixelSurface& surface, const RECT& drawable) {
        RECT changed{0, 0, 0, 0};
        auto invert = [&](LONG column, LONG row) {
            // Parity is taken from surface coordinates, not from the rectangle's corner, so the
            // dots of overlapping outlines fall on the same pixels.
            if (((column + row) & 1) == 0 && column >= drawable.left && column < drawable.right &&
                row >= drawable.top && row < drawable.bottom) {
                DWORD& pixel =
                    surface.pixels[static_cast<std::size_t>(row) * surface.width + column];
                pixel ^= 0x00FFFFFF;
                changed = UnionOfRects(changed, RECT{column, row, column + 1, row + 1});
            }
        };
        if (IsRectEmpty(*rect)) {
            return changed;
        }
        for (LONG column = rect->left; column < rect->right; ++column) {
            invert(column, rect->top);
            // In a rectangle one pixel high (top 5, bottom 6) both edges are row 5; inverting it
            // twice would erase the line.
            if (rect->bottom - 1 != rect->top) {
                invert(column, rect->bottom - 1);
            }
        }
        // The corner rows are left out because the horizontal edges have already inverted them.
        for (LONG row = rect->top + 1; row < rect->bottom - 1; ++row) {
            invert(rect->left, row);
            if (rect->right - 1 != rect->left) {
                invert(rect->right - 1, row);
            }
        }
        return changed;
    });
}
