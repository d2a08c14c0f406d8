// Window and bitmap pixels: creation, resizing and change notes.
#include "platform/core/pixel_surface.h"

#include "platform/core/backend_presentation.h"
#include "platform/core/rectangles.h"

#include <algorithm>
#include <mutex>

// Creates and resizes pixel buffers and tracks which part of a window's buffer still has to be
// shown. Negative sizes become 0, giving an empty buffer. The changed rectangle doubles as the
// request flag: only the step from empty to non-empty calls for a presentation, so a run of
// drawing calls asks once.
std::shared_ptr<PixelSurface> MakeSurface(LONG width, LONG height, DWORD fill, bool presented) {
    auto surface = std::make_shared<PixelSurface>();
    surface->width = std::max<LONG>(width, 0);
    surface->height = std::max<LONG>(height, 0);
    surface->pixels.assign(static_cast<std::size_t>(surface->width) * surface->height, fill);
    surface->presented = presented;
    return surface;
}

void ResizeSurface(PixelSurface& surface, LONG width, LONG height, DWORD fill) {
    width = std::max<LONG>(width, 0);
    height = std::max<LONG>(height, 0);
    std::unique_lock<std::shared_mutex> held(surface.lock);
    if (width == surface.width && height == surface.height) {
        return;
    }
    // Read before changed is overwritten below, or the surface would never look clean.
    bool wasClean = IsRectEmpty(surface.changed);
    std::vector<DWORD> resized(static_cast<std::size_t>(width) * height, fill);
    LONG keepWidth = std::min(width, surface.width);
    LONG keepHeight = std::min(height, surface.height);
    for (LONG row = 0; row < keepHeight; ++row) {
        // Rows are copied singly because their offsets shift: going from width 4 to 6, row 1 moves
        // from index 4 to 6.
        std::copy_n(surface.pixels.begin() + static_cast<std::ptrdiff_t>(row) * surface.width,
                    keepWidth, resized.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    surface.pixels.swap(resized);
    surface.width = width;
    surface.height = height;
    surface.changed = RECT{0, 0, width, height};
    // Unlocked first, so the request is made without holding the surface's lock.
    held.unlock();
    if (surface.presented && wasClean) {
        RequestPresentation();
    }
}

bool NoteSurfaceChange(PixelSurface& surface, const RECT& area) {
    if (!surface.presented || IsRectEmpty(area)) {
        return false;
    }
    bool wasClean = IsRectEmpty(surface.changed);
    surface.changed = wasClean ? area : UnionOfRects(surface.changed, area);
    return wasClean;
}
