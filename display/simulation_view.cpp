// The simulation view's procedure: paint, placement, the rubber band, the velocity and
// recentring.
#include "display/simulation_view.h"

#include "display/display_windows.h"
#include "display/placement_undo.h"
#include "display/rubber_lines.h"
#include "display/sprite_catalogue.h"
#include "display/sprite_drawing.h"
#include "display/toolbar_choices.h"
#include "display/view_follow.h"
#include "display/view_notices.h"
#include "display/view_pixels.h"
#include "display/view_state.h"
#include "display/view_zoom.h"
#include "display/zoom_commands.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/gdi.h"
#include "platform/threads.h"
#include "platform/window_api.h"

namespace {

SimulationViewStateRecord& state = SimulationViewState;

// The two 16-bit signed client coordinates of a mouse message.
WindowPixel PointerPixel(LPARAM position) {
    return WindowPixel{static_cast<std::int16_t>(GET_X_LPARAM(position)),
                       static_cast<std::int16_t>(GET_Y_LPARAM(position))};
}

// The placed records at their own positions as the zoom maps them, newest first; ViewOffset is
// not added.
void DrawFromRecords(HDC context) {
    int placed = SimulationSettings.PlacedCount;
    ForEachPlacedRecord(placed, [context](int, const ParticleRecord* record) {
        const BITMAP& info = record->bitmapInfo;
        WindowPixel at = RecordWindowPixel(RecordPixelOf(*record));
        DrawSpriteTransparent(context, CentredEdge(at.x, 0, info.bmWidth),
                              CentredEdge(at.y, 0, info.bmHeight), record->image, record->mask,
                              info);
    });
}

// The run's particles at their last predicted positions, shifted by ViewOffset.
void DrawFromSnapshot(HDC context) {
    for (int i = 0; i < DisplaySnapshot.count; ++i) {
        const BITMAP& info = DisplaySnapshot.bitmapInfo[i];
        WindowPixel at = SpritePlacement(SnapshotPosition(i), info);
        DrawSpriteTransparent(context, at.x, at.y, DisplaySnapshot.image[i],
                              DisplaySnapshot.mask[i], info);
    }
}

// Only each particle's current picture: trails are not redrawn. The snapshot is drawn while a run
// lives; the records before it (placing, or all placed while the run has not built its snapshot
// or loaded its pictures yet: the run only reads the records then) and after it has ended.
void PaintView(HWND window) {
    PAINTSTRUCT paint;
    HDC context = BeginPaint(window, &paint);
    if (SimulationSettings.PlacedCount <= 0) {
        RECT client{};
        GetClientRect(window, &client);
        FillBlack(context, client);
    } else if (ViewShowsSnapshot()) {
        DrawFromSnapshot(context);
    } else {
        DrawFromRecords(context);
    }
    EndPaint(window, &paint);
}

void EndDragAt(HWND window, WindowPixel pointer) {
    state.LastPointer = pointer;
    SetDraggedVelocity(state.RecordBeingPlaced, pointer);
    FinishVectorDrag(window);
}

// Refused once a run has taken the particles (until Terminate): its count and its write-back must
// match the records it loaded. The run may take them at any moment until this placement has
// begun, also after a rise of the target. True when the placement has begun.
bool BeginAcceptedPlacement(HANDLE thread) {
    if (SimulationSettings.PlacedCount >= SimulationSettings.ParticleTarget || thread == nullptr ||
        SimulationSettings.SnapshotValid != 0 || !BeginPlacement()) {
        return false;
    }
    // Lines noted for particles taken back or of an earlier list are no longer on screen as theirs.
    ForgetRubberLinesFrom(SimulationSettings.PlacedCount);
    return true;
}

void DrawPlacedRecord(HWND window, const ParticleRecord* record) {
    HDC context = GetDC(window);
    const BITMAP& info = record->bitmapInfo;
    WindowPixel at = RecordWindowPixel(RecordPixelOf(*record));
    DrawSpriteOpaque(context, CentredEdge(at.x, 0, info.bmWidth),
                     CentredEdge(at.y, 0, info.bmHeight), record->image, info);
    ReleaseDC(window, context);
}

void PlaceParticle(HWND window, WindowPixel pointer) {
    SetFocus(MainWindowHandle);
    if (state.VectorPlacing) {
        // A press that no release preceded: the open drag ends here first, so that each placement
        // suspends and resumes the thread once.
        EndDragAt(window, pointer);
    }
    // The record's pixel under the pointer as the zoom maps it; none beyond a record's range.
    RecordPixel position{};
    HANDLE thread = SimulationThreadHandle;
    auto refuse = [](PlacementRefusal reason) {
        LastPlacementRefusal = reason;
        CallViewNotice(ViewNotices.clickHandled);
    };
    if (!RecordPixelAt(pointer, position)) {
        refuse(PlacementRefusal::BeyondRecords);
        return;
    }
    if (!BeginAcceptedPlacement(thread)) {
        refuse(FindPlacementRefusal(thread));
        return;
    }
    LastPlacementRefusal = PlacementRefusal::None;
    ToolbarReaders.readPlacementMode();
    ToolbarReaders.readMassClass();
    ToolbarReaders.readSpriteCode();
    if (SimulationSettings.PlacementMode == PLACEMENT_VECTOR) {
        // Before the record is counted: the thread starts a run as soon as the count is reached,
        // and must not start it before the velocity is set.
        state.VectorPlacing = true;
        state.RubberLineShown = false;
        state.HeldThread = thread;
        SuspendThread(thread);
        // A release outside the view still ends the drag.
        SetCapture(window);
    }
    ParticleRecord* record =
        CreateParticleRecord(position.x, position.y, LookupSprite(SimulationSettings.SpriteCode));
    state.RecordBeingPlaced = record;
    EndPlacement();
    DrawPlacedRecord(window, record);
    CallViewNotice(ViewNotices.clickHandled);
}

// Under XOR the new line is drawn, then the previous one once more, which removes it.
void DrawRubberBand(HWND window, WPARAM keyState, WindowPixel pointer) {
    if (keyState != MK_LBUTTON || !state.VectorPlacing || SimulationThreadHandle == nullptr) {
        return;
    }
    state.LastPointer = pointer;
    WindowPixel particle = RecordWindowPixel(RecordPixelOf(*state.RecordBeingPlaced));
    HDC context = GetDC(window);
    HGDIOBJ previousPen = SelectObject(context, GetStockObject(WHITE_PEN));
    int previousMode = SetROP2(context, R2_XORPEN);
    MoveToEx(context, pointer.x, pointer.y, nullptr);
    LineTo(context, particle.x, particle.y);
    if (state.RubberLineShown) {
        MoveToEx(context, state.RubberLineEnd.x, state.RubberLineEnd.y, nullptr);
        LineTo(context, particle.x, particle.y);
    }
    SetROP2(context, previousMode);
    SelectObject(context, previousPen);
    state.RubberLineShown = true;
    state.RubberLineEnd = pointer;
    // The particle being dragged is the newest: no other placement runs during a drag.
    NoteRubberLine(SimulationSettings.PlacedCount - 1, RubberLine{pointer, particle});
    ReleaseDC(window, context);
    CallViewNotice(ViewNotices.dragChanged);
}

void ReleaseLeftButton(HWND window, WindowPixel pointer) {
    if (state.VectorPlacing) {
        EndDragAt(window, pointer);
    }
    state.VectorPlacing = false;
}

// The capture taken from the view in the middle of a drag: no release will come, so the drag
// ends with the vector last shown (none: velocity 0).
void LoseCapture(HWND window, LPARAM newCapture) {
    if (!state.VectorPlacing || reinterpret_cast<HWND>(newCapture) == window) {
        return;
    }
    if (state.RubberLineShown) {
        EndDragAt(window, state.RubberLineEnd);
    } else {
        FinishVectorDrag(window);
    }
}

// The clicked point goes to the centre of the view from the next frame on, and following ends.
// A following frame writes the offset, so the thread is then held while the offset moves.
void Recentre(WindowPixel pointer) {
    if (SimulationSettings.SnapshotValid == 0) {
        return;
    }
    HANDLE thread =
        SimulationSettings.FollowMode != CMD_FOLLOW_OFF ? SimulationThreadHandle.load() : nullptr;
    DWORD held = thread != nullptr ? SuspendThread(thread) : SUSPEND_FAILED;
    EndFollowing();
    ClearView();
    state.LastPointer = pointer;
    SimulationSettings.ViewOffset.x.FetchAdd((ViewRect.right - ViewRect.left) / 2 - pointer.x);
    SimulationSettings.ViewOffset.y.FetchAdd((ViewRect.bottom - ViewRect.top) / 2 - pointer.y);
    if (held != SUSPEND_FAILED) {
        ResumeThread(thread);
    }
}

} // namespace

LRESULT SimulationViewProc(HWND window, UINT message, WPARAM keyState, LPARAM position) {
    switch (message) {
    case WM_PAINT:
        PaintView(window);
        return 0;
    case WM_LBUTTONDOWN:
        PlaceParticle(window, PointerPixel(position));
        return 0;
    case WM_MOUSEMOVE:
        DrawRubberBand(window, keyState, PointerPixel(position));
        return 0;
    case WM_LBUTTONUP:
        ReleaseLeftButton(window, PointerPixel(position));
        return 0;
    case WM_RBUTTONDOWN:
        Recentre(PointerPixel(position));
        return 0;
    case WM_MOUSEWHEEL:
        TurnWheelOverView(window, keyState, position);
        return 0;
    case WM_CAPTURECHANGED:
        LoseCapture(window, position);
        return DefWindowProcA(window, message, keyState, position);
    case WM_KEYDOWN:
        return HandleUndoKey(keyState) ? 0 : DefWindowProcA(window, message, keyState, position);
    default:
        return DefWindowProcA(window, message, keyState, position);
    }
}

bool PlaceGivenParticle(std::int16_t x, std::int16_t y, double vx, double vy, double mass,
                        int spriteCode) {
    if (state.VectorPlacing || !BeginAcceptedPlacement(SimulationThreadHandle)) {
        return false;
    }
    int picture = spriteCode != 0 ? spriteCode : ToolbarReaders.readSpriteCode();
    ParticleRecord* record = CreateGivenParticleRecord(x, y, LookupSprite(picture), mass, vx, vy);
    EndPlacement();
    DrawPlacedRecord(SimulationViewHandle, record);
    return true;
}
