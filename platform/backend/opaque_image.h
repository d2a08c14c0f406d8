// Window and bitmap pixels as the toolkit is given them to show. The toolkit's opaque 32-bit
// format needs 0xff in the byte above red, where a surface keeps whatever the drawing left
// (0 for colours, anything after raster operations): passed on as they are, a compositor that
// honours alpha shows those pixels as transparent.
#pragma once

#include "platform/core/pixel_surface.h"

#include <QImage>
#include <QRect>

// A copy of `area` (inside the surface) with every pixel opaque; the caller holds the
// surface's lock.
QImage OpaqueImageOf(const PixelSurface& surface, const QRect& area);
