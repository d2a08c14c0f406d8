// The pixel drawing over the zoom's map (view_zoom.h): where a run's pictures go, the view's
// client rectangle as last fetched, and the clearing of the view. Both threads use these.
#pragma once

#include "display/view_zoom.h"
#include "model/shared_value.h"
#include "platform/win32_types.h"

// The view's client rectangle as ClearView last fetched it. Either thread may clear the view,
// so each side is stored and loaded whole.
struct ViewRectRecord {
    SharedInt left{0};
    SharedInt top{0};
    SharedInt right{0};
    SharedInt bottom{0};
};
extern ViewRectRecord ViewRect;

// Blackens `area` of `context` with the black stock brush; the context keeps its own brush.
void FillBlack(HDC context, const RECT& area);

// Blackens the view's whole client area and refreshes ViewRect. Either thread.
void ClearView();

// The top-left window pixel of a sprite of the given size for a run's particle at `position`:
// centred on its window pixel (RunWindowPixel, view_zoom.h). Unzoomed:
// ToPixel(x) + ViewOffset.x - width / 2, and so for y.
WindowPixel SpritePlacement(SimPosition position, const BITMAP& bitmapInfo);
// The same under the given map.
WindowPixel SpritePlacement(SimPosition position, const BITMAP& bitmapInfo, const ZoomMap& map);

// The run's particle i where the display snapshot last put it.
SimPosition SnapshotPosition(int i);
