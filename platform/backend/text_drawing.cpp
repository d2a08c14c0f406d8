// Text in the system font and the focus rectangle. Glyphs are rendered by the toolkit into a
// private mask outside any lock, then set into the context's pixels in one call.
#include "platform/core/device_context.h"
#include "platform/backend/system_font.h"
#include "platform/threads.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

namespace {

// Nothing is clipped here: the area must already lie within the surface, with left no greater than
// right. Right and bottom are exclusive. In a surface 100 pixels wide, row 2 starts at pixel 200.
void FillArea(PixelSurface& surface, const RECT& area, DWORD pixel) {
    for (LONG row = area.top; row < area.bottom; ++row) {
        DWORD* line = &surface.pixels[static_cast<std::size_t>(row) * surface.width];
        std::fill(line + area.left, line + area.right, pixel);
    }
}

} // namespace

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
    // No text is allowed when the count is zero; the result is then width 0 and the font's full
    // height.
    if (LookupContext(context) == nullptr || size == nullptr || count < 0 ||
        (count > 0 && text == nullptr)) {
        return FALSE;
    }
    QFontMetrics metrics(SystemFontCopy());
    size->cx = metrics.horizontalAdvance(QString::fromLatin1(text, count));
    size->cy = metrics.height();
    return TRUE;
}

BOOL ExtTextOutA(HDC context, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const int* spacing) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr || (count > 0 && text == nullptr)) {
        return FALSE;
    }
    QString characters = QString::fromLatin1(text != nullptr ? text : "", static_cast<int>(count));
    QFont font = SystemFontCopy();
    QFontMetrics metrics(font);
    int width = 0;
    // Each entry is the distance from one character's origin to the next, so the array must hold
    // count entries. Spacings of 8, 10 and 6 make a cell 24 wide with characters at 0, 8 and 18;
    // the drawing loop below has to advance by the same steps.
    if (spacing != nullptr) {
        for (UINT i = 0; i < count; ++i) {
            width += spacing[i];
        }
    } else {
        width = metrics.horizontalAdvance(characters);
    }
    int height = metrics.height();
    // An image without width or height cannot be painted on, so empty text still gets one pixel.
    QImage glyphs(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    // A new image's pixels are uninitialised; without this, leftovers could pass for glyphs in the
    // alpha test below.
    glyphs.fill(0);
    if (!characters.isEmpty()) {
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(Qt::white);
        if (spacing != nullptr) {
            int advance = 0;
            for (UINT i = 0; i < count; ++i) {
                // The toolkit places text by its baseline, so the ascent puts the top of the cell
                // at row 0 of the image.
                painter.drawText(advance, metrics.ascent(), characters.mid(static_cast<int>(i), 1));
                advance += spacing[i];
            }
        } else {
            painter.drawText(0, metrics.ascent(), characters);
        }
    }
    DWORD textPixel = PixelFromColour(record->textColour);
    DWORD backgroundPixel = PixelFromColour(record->backgroundColour);
    bool opaqueCell = record->backgroundMode == OPAQUE;
    return DrawIntoContext(*record, [&](PixelSurface& surface, const RECT& drawable) {
        RECT changed{0, 0, 0, 0};
        // The rectangle is filled whether or not there is text, and before it, so it counts as
        // changed even when the text cell turns out empty.
        if ((options & ETO_OPAQUE) && rect != nullptr) {
            RECT filled = IntersectionOfRects(*rect, drawable);
            FillArea(surface, filled, backgroundPixel);
            changed = UnionOfRects(changed, filled);
        }
        RECT area = drawable;
        if ((options & ETO_CLIPPED) && rect != nullptr) {
            area = IntersectionOfRects(area, *rect);
        }
        // The cell is the part of the text that may be drawn. Text 24 wide at x = 10, with a
        // drawable area ending at 30, covers columns 10 to 29 and reads mask columns 0 to 19.
        RECT cell =
            IntersectionOfRects(RECT{x, y, EdgeAfter(x, width), EdgeAfter(y, height)}, area);
        if (IsRectEmpty(cell)) {
            return changed;
        }
        // The background has to go in before the glyphs. In the other mode the pixels between the
        // strokes keep what was there.
        if (opaqueCell) {
            FillArea(surface, cell, backgroundPixel);
        }
        for (LONG row = cell.top; row < cell.bottom; ++row) {
            const auto* mask = reinterpret_cast<const QRgb*>(glyphs.constScanLine(row - y));
            DWORD* line = &surface.pixels[static_cast<std::size_t>(row) * surface.width];
            for (LONG column = cell.left; column < cell.right; ++column) {
                if (qAlpha(mask[column - x]) >= 128) {
                    line[column] = textPixel;
                }
            }
        }
        // The whole cell is reported as changed, even when only the glyphs' own pixels were set.
        return UnionOfRects(changed, cell);
    });
}

// A negative count is taken as zero, because as an unsigned number it would become a huge length.
BOOL TextOutA(HDC context, int x, int y, LPCSTR text, int count) {
    return ExtTextOutA(context, x, y, 0, nullptr, text, count > 0 ? static_cast<UINT>(count) : 0,
                       nullptr);
}

BOOL DrawFocusRect(HDC context, const RECT* rect) {
    ThreadCheckpoint();
    PlatformDeviceContext* record = LookupContext(context);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    return DrawIntoContext(*record, [&](PixelSurface& surface, const RECT& drawable) {
        RECT changed{0, 0, 0, 0};
        // Every second pixel is inverted, chosen by its surface coordinates, and each is checked
        // against the drawable area. Since inverting twice restores a pixel, drawing the same
        // rectangle again removes it. The top byte stays as it is.
        auto invert = [&](LONG column, LONG row) {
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
            // In a rectangle one row high both edges are the same row, and a second inversion
            // would undo the first. The one-column check below does the same.
            if (rect->bottom - 1 != rect->top) {
                invert(column, rect->bottom - 1);
            }
        }
        // The corners belong to the horizontal edges, so the sides leave them out. For a rectangle
        // from 0, 0 to 4, 3 only row 1 is left here, and the pixels inverted in all are (0,0),
        // (2,0), (0,2), (2,2) and (3,1).
        for (LONG row = rect->top + 1; row < rect->bottom - 1; ++row) {
            invert(rect->left, row);
            if (rect->right - 1 != rect->left) {
                invert(rect->right - 1, row);
            }
        }
        return changed;
    });
}
