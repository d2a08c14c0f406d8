// The record behind a drawing context, and the pattern every drawing call follows: a safe
// point first, then one exclusive hold of the target's pixels for the whole call, then a
// presentation request for what changed once the lock is released.
#pragma once

#include "platform/core/backend_presentation.h"
#include "platform/core/gdi_objects.h"
#include "platform/core/pixel_surface.h"
#include "platform/core/rectangles.h"
#include "platform/gdi.h"

#include <memory>
#include <mutex>

enum class ContextKind { Window, Memory };

struct PlatformDeviceContext {
    DWORD magic = 0;
    ContextKind kind = ContextKind::Window;
    HWND window = nullptr;
    std::shared_ptr<PixelSurface> surface; // the window's pixels, or the selected bitmap's
    bool clipped = false;                  // a paint's context: only `clip` may change
    RECT clip{0, 0, 0, 0};
    PlatformBitmap* bitmap = nullptr;        // memory contexts: the selected bitmap
    PlatformBitmap* defaultBitmap = nullptr; // and the one it came with
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    int mixMode = R2_COPYPEN;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);
    POINT position{0, 0};
};

// The context behind a handle, or none.
PlatformDeviceContext* LookupContext(HDC context);
// A context of the window's client area; with `clip`, limited to that rectangle.
HDC CreateWindowContext(HWND window, const RECT* clip);
// Contexts from GetDC not yet given back, by ReleaseDC or by the end of the thread holding them.
int WindowContextsHeld();

// The rectangle that drawing may change: the surface's bounds within the clip. Lock held.
RECT DrawableArea(const PlatformDeviceContext& context);

// The colour a brush paints; FALSE for a hollow brush or anything that is not a brush.
// Small values stand for the system colour index minus one, as class backgrounds pass them.
bool BrushPixel(HBRUSH brush, DWORD& pixel);

// Runs draw(pixels, area) with the context's pixels held exclusively, `area` being what it may
// change; draw returns the rectangle it changed, which is then presented.
template <typename Draw>
BOOL DrawIntoContext(PlatformDeviceContext& context, Draw draw) {
    PixelSurface& surface = *context.surface; // the context keeps it alive
    bool present = false;
    {
        std::unique_lock<std::shared_mutex> held(surface.lock);
        RECT changed = draw(surface, DrawableArea(context));
        present = NoteSurfaceChange(surface, changed);
    }
    if (present) {
        RequestPresentation();
    }
    return TRUE;
}
