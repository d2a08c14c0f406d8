// The wheel's zoom about the pointer and Fit All, each applied with the simulation thread held.
#include "display/zoom_commands.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/sprite_drawing.h"
#include "display/view_pixels.h"
#include "display/view_zoom.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"
#include "platform/window_api.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any view, and small enough that a shift plus a scaled record or ViewOffset stays
// inside 32 bits.
constexpr long long SHIFT_LIMIT = 1LL << 30;

// The turn below one notch not used yet.
int wheelRemainder = 0;

int LimitedShift(long long shift) {
    return static_cast<int>(std::clamp(shift, -SHIFT_LIMIT, SHIFT_LIMIT));
}

// A frame that read the old map and drew after the clear would leave pictures behind, so the
// thread is held from before the change until after the clear. A run that goes on draws the
// next frame at the new scale, as after a recentring; otherwise a paint does.
void ApplyZoom(int exponent, long long shiftX, long long shiftY, bool dropOffset) {
    HANDLE thread = SimulationThreadHandle;
    DWORD before = thread != nullptr ? SuspendThread(thread) : SUSPEND_FAILED;
    bool framesFollow = before == 0 && ViewShowsSnapshot();
    SimulationSettingsRecord& s = SimulationSettings;
    s.ViewZoom.exponent = exponent;
    s.ViewZoom.shiftX = LimitedShift(shiftX);
    s.ViewZoom.shiftY = LimitedShift(shiftY);
    if (dropOffset) {
        s.ViewOffset.x = 0;
        s.ViewOffset.y = 0;
    }
    ClearView();
    if (!framesFollow) {
        InvalidateRect(SimulationViewHandle, nullptr, FALSE);
    }
    if (before != SUSPEND_FAILED) {
        ResumeThread(thread);
    }
}

// The shift that keeps the scaled point drawn at `pointer` there when the scale grows by
// `factor`: pointer = scaled + shift + offset before and after.
long long ShiftKeepingPointer(int pointer, long long offset, long long shift, double factor) {
    double fromPointer = static_cast<double>(pointer - offset - shift) * factor;
    return std::llround(static_cast<double>(pointer - offset) - fromPointer);
}

// A particle's pixel on one axis as the paint draws it: a run's through ToPixel, a record's
// whole coordinate exactly.
long long ShownPixel(bool run, double v, int exponent) {
    return run ? ZoomedPixel(v, exponent)
               : ZoomedRecordPixel(static_cast<std::int16_t>(v), exponent);
}

// Calls visit(x, y, bitmapInfo) for each particle that the view shows with a finite position.
template <typename Visit>
void ForEachShownParticle(bool run, Visit visit) {
    if (run) {
        for (int i = 0; i < DisplaySnapshot.count; ++i) {
            double x = ReadSnapshotValue(DisplaySnapshot.x, i);
            double y = ReadSnapshotValue(DisplaySnapshot.y, i);
            if (std::isfinite(x) && std::isfinite(y)) {
                visit(x, y, DisplaySnapshot.bitmapInfo[i]);
            }
        }
        return;
    }
    ForEachPlacedRecord(SimulationSettings.PlacedCount, [&visit](int, const ParticleRecord* r) {
        visit(static_cast<double>(r->x), static_cast<double>(r->y), r->bitmapInfo);
    });
}

struct Fit {
    long long shiftX;
    long long shiftY;
    bool inside; // every picture wholly in the view
};

// The shift that centres the particles' pixel extent at `exponent`, and whether they all fit.
Fit FitAt(bool run, int exponent, const RECT& client) {
    bool any = false;
    long long left = 0, right = 0, top = 0, bottom = 0;
    ForEachShownParticle(run, [&](double x, double y, const BITMAP&) {
        long long px = ShownPixel(run, x, exponent);
        long long py = ShownPixel(run, y, exponent);
        left = any ? std::min(left, px) : px;
        right = any ? std::max(right, px) : px;
        top = any ? std::min(top, py) : py;
        bottom = any ? std::max(bottom, py) : py;
        any = true;
    });
    // The extent's middle on the view's middle; >> 1 halves toward minus infinity.
    Fit fit{LimitedShift(client.right / 2 - ((left + right) >> 1)),
            LimitedShift(client.bottom / 2 - ((top + bottom) >> 1)), true};
    ForEachShownParticle(run, [&](double x, double y, const BITMAP& info) {
        long long edgeX = CentredEdge(ShownPixel(run, x, exponent), fit.shiftX, info.bmWidth);
        long long edgeY = CentredEdge(ShownPixel(run, y, exponent), fit.shiftY, info.bmHeight);
        fit.inside = fit.inside && edgeX >= 0 && edgeX + info.bmWidth <= client.right &&
                     edgeY >= 0 && edgeY + info.bmHeight <= client.bottom;
    });
    return fit;
}

} // namespace

void TurnWheelOverView(HWND view, WPARAM wheel, LPARAM screenPosition) {
    wheelRemainder += GET_WHEEL_DELTA_WPARAM(wheel);
    int steps = wheelRemainder / WHEEL_DELTA;
    wheelRemainder -= steps * WHEEL_DELTA;
    POINT pointer{GET_X_LPARAM(screenPosition), GET_Y_LPARAM(screenPosition)};
    if (steps != 0 && ScreenToClient(view, &pointer)) {
        ZoomViewAt(pointer.x, pointer.y, steps);
    }
}

void ZoomViewAt(int x, int y, int steps) {
    if (SimulationViewState.VectorPlacing) {
        return;
    }
    int before = CurrentZoomExponent();
    int range = ZOOM_EXPONENT_MAX - ZOOM_EXPONENT_MIN;
    int after =
        std::clamp(before + std::clamp(steps, -range, range), ZOOM_EXPONENT_MIN, ZOOM_EXPONENT_MAX);
    if (after == before) {
        return;
    }
    // What is drawn is shifted by the zoom's shift, and a run's also by ViewOffset.
    const SimulationSettingsRecord& s = SimulationSettings;
    bool run = ViewShowsSnapshot();
    long long offsetX = run ? static_cast<int>(s.ViewOffset.x) : 0;
    long long offsetY = run ? static_cast<int>(s.ViewOffset.y) : 0;
    double factor = std::ldexp(1.0, after - before);
    ApplyZoom(after, ShiftKeepingPointer(x, offsetX, s.ViewZoom.shiftX, factor),
              ShiftKeepingPointer(y, offsetY, s.ViewZoom.shiftY, factor), false);
}

void FitAllInView() {
    if (SimulationViewState.VectorPlacing) {
        return;
    }
    bool run = ViewShowsSnapshot();
    bool any = false;
    ForEachShownParticle(run, [&any](double, double, const BITMAP&) { any = true; });
    if (!any) {
        ApplyZoom(0, 0, 0, true);
        return;
    }
    RECT client{};
    GetClientRect(SimulationViewHandle, &client);
    int exponent = ZOOM_EXPONENT_MAX;
    Fit fit = FitAt(run, exponent, client);
    while (!fit.inside && exponent > ZOOM_EXPONENT_MIN) {
        --exponent;
        fit = FitAt(run, exponent, client);
    }
    ApplyZoom(exponent, fit.shiftX, fit.shiftY, true);
}
