// The wheel's zoom about the pointer and Fit All, each applied with the simulation thread held.
#include "display/zoom_commands.h"

#include "display/display_windows.h"
#include "display/sprite_drawing.h"
#include "display/view_follow.h"
#include "display/view_pixels.h"
#include "display/view_state.h"
#include "display/view_zoom.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"
#include "platform/window_api.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The turn below one notch not used yet.
int wheelRemainder = 0;

// A frame that read the old map and drew after the clear would leave pictures behind, so the
// thread is held from before the change until after the clear. A run that goes on draws the
// next frame at the new scale, as after a recentring; otherwise a paint does.
void ApplyZoom(int exponent, double shiftX, double shiftY, bool dropOffset) {
    HANDLE thread = SimulationThreadHandle;
    DWORD before = thread != nullptr ? SuspendThread(thread) : SUSPEND_FAILED;
    bool framesFollow = before == 0 && ViewShowsSnapshot();
    SimulationSettingsRecord& s = SimulationSettings;
    s.ViewZoom.exponent = exponent;
    s.ViewZoom.shiftX = shiftX;
    s.ViewZoom.shiftY = shiftY;
    if (dropOffset) {
        EndFollowing(); // the fit's centre, not the followed point's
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
// pointer = scaled + shift + offset before and after. Exact while the shift is far below 2^53
// pixels (the factor is a power of 2); not finite only beyond any double position.
double ShiftKeepingPointer(int pointer, long long offset, double shift, double factor) {
    double fromShift = static_cast<double>(pointer - offset) - shift;
    return static_cast<double>(pointer - offset) - fromShift * factor;
}

// A particle that the view shows with a finite position: a run's or a record's.
struct ShownParticle {
    bool run;
    SimPosition simulated; // a run's
    RecordPixel record;    // a record's
    LONG width;            // its picture
    LONG height;
};

// The run's snapshot while a run shows it, else the records.
std::vector<ShownParticle> ShownParticles(bool run) {
    std::vector<ShownParticle> shown;
    if (run) {
        for (int i = 0; i < DisplaySnapshot.count; ++i) {
            SimPosition at = SnapshotPosition(i);
            const BITMAP& info = DisplaySnapshot.bitmapInfo[i];
            if (std::isfinite(at.x) && std::isfinite(at.y)) {
                shown.push_back({true, at, {}, info.bmWidth, info.bmHeight});
            }
        }
        return shown;
    }
    ForEachPlacedRecord(SimulationSettings.PlacedCount, [&shown](int, const ParticleRecord* r) {
        shown.push_back(
            {false, {}, RecordPixelOf(*r), r->bitmapInfo.bmWidth, r->bitmapInfo.bmHeight});
    });
    return shown;
}

WindowPixel DrawnAt(const ShownParticle& p, const ZoomMap& map) {
    return p.run ? RunWindowPixel(p.simulated, map) : RecordWindowPixel(p.record, map);
}

// The position scaled by 2^exponent, before any shift: what a fit's shift is added to.
SimPosition Scaled(const ShownParticle& p, int exponent) {
    SimPosition at = p.run ? p.simulated : SimPosition{double(p.record.x), double(p.record.y)};
    return SimPosition{std::ldexp(at.x, exponent), std::ldexp(at.y, exponent)};
}

// Whether the picture lies wholly in the view under the map.
bool WhollyInside(const ShownParticle& p, const ZoomMap& map, const RECT& client) {
    WindowPixel at = DrawnAt(p, map);
    long long left = CentredEdge(at.x, 0, p.width);
    long long top = CentredEdge(at.y, 0, p.height);
    return left >= 0 && left + p.width <= client.right && top >= 0 &&
           top + p.height <= client.bottom;
}

// The map at `exponent` that puts the middle of the chosen particles' scaled extent on the
// view's middle. Halves taken before the sum, so that no extent overflows.
ZoomMap CentredMap(const std::vector<ShownParticle>& shown, const std::vector<bool>& chosen,
                   int exponent, const RECT& client) {
    bool any = false;
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (!chosen[k]) {
            continue;
        }
        SimPosition s = Scaled(shown[k], exponent);
        left = any ? std::min(left, s.x) : s.x;
        right = any ? std::max(right, s.x) : s.x;
        top = any ? std::min(top, s.y) : s.y;
        bottom = any ? std::max(bottom, s.y) : s.y;
        any = true;
    }
    return ZoomMap{exponent, client.right / 2.0 - (left / 2.0 + right / 2.0),
                   client.bottom / 2.0 - (top / 2.0 + bottom / 2.0), 0, 0};
}

// The particles whose scaled positions fall in the `width` x `height` window that holds the most
// of them: every such window can be moved until a particle lies on its left edge and one on its
// top edge, so those are the windows tried. Quadratic in the count, and only needed when no zoom
// fits them all.
std::vector<bool> LargestGroup(const std::vector<ShownParticle>& shown, int exponent, double width,
                               double height) {
    std::size_t n = shown.size();
    std::vector<SimPosition> scaled(n);
    std::vector<std::size_t> byY(n);
    for (std::size_t k = 0; k < n; ++k) {
        scaled[k] = Scaled(shown[k], exponent);
        byY[k] = k;
    }
    std::sort(byY.begin(), byY.end(),
              [&scaled](std::size_t a, std::size_t b) { return scaled[a].y < scaled[b].y; });
    std::size_t best = 0;
    SimPosition bestCorner{};
    for (std::size_t edge = 0; edge < n; ++edge) {
        double left = scaled[edge].x;
        auto inColumn = [&](std::size_t k) {
            return scaled[k].x >= left && scaled[k].x - left <= width;
        };
        std::size_t count = 0;
        std::size_t low = 0;
        for (std::size_t high = 0; high < n; ++high) {
            if (!inColumn(byY[high])) {
                continue;
            }
            ++count;
            for (; scaled[byY[high]].y - scaled[byY[low]].y > height; ++low) {
                count -= inColumn(byY[low]) ? 1 : 0;
            }
            if (count > best) {
                best = count;
                bestCorner = SimPosition{left, scaled[byY[low]].y};
            }
        }
    }
    std::vector<bool> chosen(n);
    for (std::size_t k = 0; k < n; ++k) {
        chosen[k] = scaled[k].x >= bestCorner.x && scaled[k].x - bestCorner.x <= width &&
                    scaled[k].y >= bestCorner.y && scaled[k].y - bestCorner.y <= height;
    }
    return chosen;
}

} // namespace

void TurnWheelOverView(HWND view, WPARAM wheel, LPARAM screenPosition) {
    wheelRemainder += GET_WHEEL_DELTA_WPARAM(wheel);
    int steps = wheelRemainder / WHEEL_DELTA;
    wheelRemainder -= steps * WHEEL_DELTA;
    POINT pointer{GET_X_LPARAM(screenPosition), GET_Y_LPARAM(screenPosition)};
    if (steps != 0 && ScreenToClient(view, &pointer)) {
        ZoomViewAt(WindowPixel{pointer.x, pointer.y}, steps);
    }
}

void ZoomViewAt(WindowPixel pointer, int steps) {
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
    ZoomMap map = CurrentZoomMap();
    bool run = ViewShowsSnapshot();
    long long offsetX = run ? map.offsetX : 0;
    long long offsetY = run ? map.offsetY : 0;
    double factor = std::ldexp(1.0, after - before);
    double shiftX = ShiftKeepingPointer(pointer.x, offsetX, map.shiftX, factor);
    double shiftY = ShiftKeepingPointer(pointer.y, offsetY, map.shiftY, factor);
    if (!std::isfinite(shiftX) || !std::isfinite(shiftY)) {
        return; // no map keeps the point there: the view stays as it is
    }
    ApplyZoom(after, shiftX, shiftY, false);
}

void FitAllInView() {
    if (SimulationViewState.VectorPlacing) {
        return;
    }
    std::vector<ShownParticle> shown = ShownParticles(ViewShowsSnapshot());
    if (shown.empty()) {
        ApplyZoom(0, 0.0, 0.0, true);
        return;
    }
    RECT client{};
    GetClientRect(SimulationViewHandle, &client);
    std::vector<bool> all(shown.size(), true);
    for (int exponent = ZOOM_EXPONENT_MAX; exponent >= ZOOM_EXPONENT_MIN; --exponent) {
        ZoomMap map = CentredMap(shown, all, exponent, client);
        bool inside = std::all_of(shown.begin(), shown.end(), [&](const ShownParticle& p) {
            return WhollyInside(p, map, client);
        });
        if (inside) {
            ApplyZoom(exponent, map.shiftX, map.shiftY, true);
            return;
        }
    }
    // Not all fit even at the smallest zoom: the most that do, their pictures whole where the
    // view is larger than the largest picture by a pixel and its rounding.
    LONG widest = 0;
    LONG tallest = 0;
    for (const ShownParticle& p : shown) {
        widest = std::max(widest, p.width);
        tallest = std::max(tallest, p.height);
    }
    double width = std::max(0.0, static_cast<double>(client.right - widest - 2));
    double height = std::max(0.0, static_cast<double>(client.bottom - tallest - 2));
    std::vector<bool> group = LargestGroup(shown, ZOOM_EXPONENT_MIN, width, height);
    ZoomMap map = CentredMap(shown, group, ZOOM_EXPONENT_MIN, client);
    ApplyZoom(ZOOM_EXPONENT_MIN, map.shiftX, map.shiftY, true);
}
