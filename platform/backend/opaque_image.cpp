// Copies of surface pixels in the toolkit's opaque format (opaque_image.h).
#include "platform/backend/opaque_image.h"

#include <cstddef>

// Builds a separate image row by row, forcing the top byte of each pixel as it is copied and
// leaving the surface unchanged.
QImage OpaqueImageOf(const PixelSurface& surface, const QRect& area) {
    constexpr DWORD opaque = 0xff000000u;
    QImage image(area.width(), area.height(), QImage::Format_RGB32);
    for (int row = 0; row < area.height(); ++row) {
        // With a surface 100 wide and an area at left 10, top 5, row 2 starts at word 7 * 100 + 10
        // = 710.
        const DWORD* from = surface.pixels.data() +
                            static_cast<std::size_t>(area.top() + row) * surface.width +
                            area.left();
        auto* to = reinterpret_cast<quint32*>(image.scanLine(row));
        for (int column = 0; column < area.width(); ++column) {
            to[column] = from[column] | opaque;
        }
    }
    return image;
}
