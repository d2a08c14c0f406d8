// Sprite placement, the view rectangle and the clearing of the view.
#include "display/view_pixels.h"

#include "display/display_windows.h"
#include "display/sprite_drawing.h"
#include "integrator/display_snapshot.h"
#include "platform/gdi.h"
#include "platform/window_api.h"

// All sides are zero until ClearView fills them. FollowInFrame centres on this rectangle, not on a
// fresh query of the window.
ViewRectRecord ViewRect;

void FillBlack(HDC context, const RECT& area) {
    // The previous brush is selected back afterwards because the context belongs to the caller. A
    // stock brush needs no deletion.
    HGDIOBJ previous = SelectObject(context, GetStockObject(BLACK_BRUSH));
    PatBlt(context, area.left, area.top, area.right - area.left, area.bottom - area.top, PATCOPY);
    SelectObject(context, previous);
}

void ClearView() {
    HWND view = SimulationViewHandle;
    HDC context = GetDC(view);
    RECT client{};
    GetClientRect(view, &client);
    ViewRect.left = client.left;
    ViewRect.top = client.top;
    ViewRect.right = client.right;
    ViewRect.bottom = client.bottom;
    FillBlack(context, client);
    ReleaseDC(view, context);
}

WindowPixel SpritePlacement(SimPosition position, const BITMAP& bitmapInfo) {
    return SpritePlacement(position, bitmapInfo, CurrentZoomMap());
}

WindowPixel SpritePlacement(SimPosition position, const BITMAP& bitmapInfo, const ZoomMap& map) {
    // The map's offset is already in this pixel, so CentredEdge gets 0 as its own. A particle at
    // pixel 100 with a picture 33 wide starts at 100 - 16 = 84.
    WindowPixel at = RunWindowPixel(position, map);
    return WindowPixel{CentredEdge(at.x, 0, bitmapInfo.bmWidth),
                       CentredEdge(at.y, 0, bitmapInfo.bmHeight)};
}

SimPosition SnapshotPosition(int i) {
    return SimPosition{ReadSnapshotValue(DisplaySnapshot.x, i),
                       ReadSnapshotValue(DisplaySnapshot.y, i)};
}
