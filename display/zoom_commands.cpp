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
constexpr double SHIFT_LIMIT = 1073741824.0;

// The turn below one notch not used yet.
int wheelRemainder = 0;

double LimitedShift(double shift) {
    return std::isnan(shift) ? 0.0 : std::clamp(shift, -SHIFT_LIMIT, SHIFT_LIMIT);
}

// A frame that read the old map and drew after the clear would leave pictures behind, so the
// thread is held from before the change until after the clear. A run that goes on draws the
// next frame at the new scale, as after a recentring; otherwise a paint does.
void ApplyZoom(int exponent, double shiftX, double shiftY, bool dropOffset) {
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

// The shift that keeps the point drawn at `pointer` there when the scale grows by `factor`:
// pointer = scaled + shift + offset before and after. Exact: the factor is a power of 2.
double ShiftKeepingPointer(int pointer, int offset, double shift, double factor) {
    double fromShift = static_cast<double>(pointer - offset) - shift;
    return static_cast<double>(pointer - offset) - fromShift * factor;
}

// A particle's pixel on one axis as the paint draws it: a run's through ToPixel, a record's
// rounded half up.
long long ShownPixel(bool run, double v, int exponent, double shift) {
    return run ? ZoomedPixel(v, exponent, shift)
               : ZoomedRecordPixel(static_cast<std::int16_t>(v), exponent, shift);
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
    double shiftX;
    double shiftY;
    bool inside; // every picture wholly in the view
};

// The shift that puts the middle of the particles' scaled extent on the view's middle at
// `exponent`, and whether every picture is then wholly inside.
Fit FitAt(bool run, int exponent, const RECT& client) {
    bool any = false;
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    ForEachShownParticle(run, [&](double x, double y, const BITMAP&) {
        double sx = std::ldexp(x, exponent);
        double sy = std::ldexp(y, exponent);
        left = any ? std::min(left, sx) : sx;
        right = any ? std::max(right, sx) : sx;
        top = any ? std::min(top, sy) : sy;
        bottom = any ? std::max(bottom, sy) : sy;
        any = true;
    });
    Fit fit{LimitedShift(client.right / 2.0 - (left + right) / 2.0),
            LimitedShift(client.bottom / 2.0 - (top + bottom) / 2.0), true};
    ForEachShownParticle(run, [&](double x, double y, const BITMAP& info) {
        long long edgeX = CentredEdge(ShownPixel(run, x, exponent, fit.shiftX), 0, info.bmWidth);
        long long edgeY = CentredEdge(ShownPixel(run, y, exponent, fit.shiftY), 0, info.bmHeight);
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
    int offsetX = run ? static_cast<int>(s.ViewOffset.x) : 0;
    int offsetY = run ? static_cast<int>(s.ViewOffset.y) : 0;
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
        ApplyZoom(0, 0.0, 0.0, true);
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
