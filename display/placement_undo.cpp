// The last placement taken back: the record through the list's placement exclusion, the picture
// through a repaint of its area from the remaining records.
#include "display/placement_undo.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/sprite_drawing.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/keyboard_state.h"
#include "platform/window_api.h"

#include <algorithm>

namespace {

RECT PictureArea(const ParticleRecord& record) {
    const BITMAP& info = record.bitmapInfo;
    int left = CentredEdge(record.x, 0, info.bmWidth);
    int top = CentredEdge(record.y, 0, info.bmHeight);
    return RECT{left, top, left + info.bmWidth, top + info.bmHeight};
}

// The rubber-band line from the pointer end to the record, both ends included.
RECT RubberLineArea(const ParticleRecord& record) {
    const SimulationViewStateRecord& view = SimulationViewState;
    return RECT{std::min<LONG>(view.RubberLineEndX, record.x),
                std::min<LONG>(view.RubberLineEndY, record.y),
                std::max<LONG>(view.RubberLineEndX, record.x) + 1,
                std::max<LONG>(view.RubberLineEndY, record.y) + 1};
}

// Erased with the view's black class brush at the next paint, which then draws the records left.
void InvalidateRemovedPicture(HWND window, const ParticleRecord& record) {
    RECT picture = PictureArea(record);
    InvalidateRect(window, &picture, TRUE);
    const SimulationViewStateRecord& view = SimulationViewState;
    if (view.VectorPlacing && view.RubberLineShown && &record == view.RecordBeingPlaced) {
        RECT line = RubberLineArea(record);
        InvalidateRect(window, &line, TRUE);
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
    InvalidateRemovedPicture(window, *removed);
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
