// The last placement taken back: the record through the list's placement exclusion, the picture
// through a repaint of its area from the remaining records.
#include "display/placement_undo.h"

#include "display/display_windows.h"
#include "display/rubber_lines.h"
#include "display/sprite_drawing.h"
#include "display/view_state.h"
#include "display/view_zoom.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/keyboard_state.h"
#include "platform/window_api.h"

#include <algorithm>
#include <cstdint>

namespace {

// One past the last pixel of a span, saturated: a picture or line far off stays far off.
int PastEnd(int last, long long length) {
    return static_cast<int>(std::clamp<long long>(last + length, INT32_MIN, INT32_MAX));
}

// Where the record's picture is drawn now, in window pixels.
RECT PictureArea(const ParticleRecord& record) {
    const BITMAP& info = record.bitmapInfo;
    WindowPixel at = RecordWindowPixel(RecordPixelOf(record));
    int left = CentredEdge(at.x, 0, info.bmWidth);
    int top = CentredEdge(at.y, 0, info.bmHeight);
    return RECT{left, top, PastEnd(left, info.bmWidth), PastEnd(top, info.bmHeight)};
}

// The rubber-band line as it was drawn, both ends included.
RECT LineArea(const RubberLine& line) {
    const WindowPixel& a = line.pointerEnd;
    const WindowPixel& b = line.particleEnd;
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), PastEnd(std::max(a.x, b.x), 1),
                PastEnd(std::max(a.y, b.y), 1)};
}

// Erased with the view's black class brush at the next paint, which then draws the records left.
void InvalidateRemovedPicture(HWND window, const ParticleRecord& record, int placed) {
    RECT picture = PictureArea(record);
    InvalidateRect(window, &picture, TRUE);
    RubberLine line{};
    if (RubberLineLeft(placed, line)) {
        RECT area = LineArea(line);
        InvalidateRect(window, &area, TRUE);
    }
}

} // namespace

bool UndoLastPlacement() {
    // The list must not be taken while a record leaves it: a placement-like change, refused once a
    // run has taken it (a run's count and write-back must match the records it loaded).
    if (SimulationSettings.PlacedCount <= 0 || SimulationSettings.SnapshotValid != 0 ||
        !BeginPlacement()) {
        return false;
    }
    HWND window = SimulationViewHandle;
    const ParticleRecord* removed = ParticleListHead;
    int placed = SimulationSettings.PlacedCount - 1; // the newest's place, counted from the oldest
    InvalidateRemovedPicture(window, *removed, placed);
    ForgetRubberLinesFrom(placed);
    bool beingPlaced = removed == SimulationViewState.RecordBeingPlaced;
    RemoveNewestParticleRecord();
    EndPlacement();
    if (beingPlaced) {
        // After the removal: a drag holds the thread, which must not find the count reached with
        // the record still in the list. Ending it gives the suspension back and the mouse free.
        EndVectorPlacement();
    }
    UpdateWindow(window);
    return true;
}

bool HandleUndoKey(WPARAM virtualKey) {
    bool ctrlZ = virtualKey == 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 &&
                 GetKeyState(VK_MENU) >= 0;
    if (virtualKey != VK_BACK && !ctrlZ) {
        return false;
    }
    UndoLastPlacement();
    return true;
}
