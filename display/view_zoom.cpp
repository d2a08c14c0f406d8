// The zoom's map: rounding to a pixel, scaling by powers of 2, its shift, and its inverse for
// placement.
#include "display/view_zoom.h"

#include "model/simulation_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Half up to a whole pixel, saturated far beyond any view (nan: far off as well).
long long RoundHalfUp(double v) {
    double whole = std::floor(v + 0.5);
    // Written as a negated comparison so that nan, which fails every comparison, takes this branch
    // too.
    if (!(whole > -4e18)) {
        return static_cast<long long>(-4e18);
    }
    // 4e18 lies below the 64-bit limit of about 9.2e18, so the cast is defined.
    return static_cast<long long>(std::min(whole, 4e18));
}

bool RecordCoordinateAt(int pixel, double shift, int exponent, std::int16_t& coordinate) {
    // Pixel 25 with shift 10 and exponent 1 gives 15 / 2 + 0.5 = 8 after the floor; coordinate 8
    // is drawn at pixel 26, one away, since zoomed-in coordinates lie 2 pixels apart.
    double v = std::floor(std::ldexp(pixel - shift, -exponent) + 0.5);
    // The range is tested on the double, before narrowing could change the value; nan is refused
    // as well.
    if (!(v >= INT16_MIN && v <= INT16_MAX)) {
        return false;
    }
    coordinate = static_cast<std::int16_t>(v);
    return true;
}

// A window pixel far beyond any view stays beyond it.
int Saturated(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// A run's coordinate on one axis: ToPixel(v x 2^exponent + shift).
int ZoomedPixel(double v, int exponent, double shift) {
    if (exponent == 0 && shift == 0.0) {
        return ToPixel(v); // the unzoomed drawing, to the bit
    }
    return ToPixel(std::ldexp(v, exponent) + shift);
}

// A record's coordinate on one axis: v x 2^exponent + shift rounded half up.
long long ZoomedRecordPixel(std::int16_t v, int exponent, double shift) {
    // Unzoomed, -3 becomes floor(-2.5) = -3, whereas truncation would give -2.
    return RoundHalfUp(std::ldexp(static_cast<double>(v), exponent) + shift);
}

} // namespace

int ToPixel(double v) {
    double shifted = v + 0.5;
    if (std::isnan(shifted)) {
        return INT32_MIN;
    }
    // The truncation of anything in (-2^31 - 1, 2^31) fits; beyond, saturate.
    if (shifted >= 2147483648.0) {
        return INT32_MAX;
    }
    if (shifted <= -2147483649.0) {
        return INT32_MIN;
    }
    return static_cast<int>(shifted);
}

int CurrentZoomExponent() {
    return std::clamp<int>(SimulationSettings.ViewZoom.exponent, ZOOM_EXPONENT_MIN,
                           ZOOM_EXPONENT_MAX);
}

ZoomMap CurrentZoomMap() {
    const SimulationSettingsRecord& s = SimulationSettings;
    return ZoomMap{CurrentZoomExponent(), s.ViewZoom.shiftX, s.ViewZoom.shiftY, s.ViewOffset.x,
                   s.ViewOffset.y};
}

RecordPixel RecordPixelOf(const ParticleRecord& record) {
    return RecordPixel{record.x, record.y};
}

WindowPixel RecordWindowPixel(RecordPixel position, const ZoomMap& map) {
    return WindowPixel{Saturated(ZoomedRecordPixel(position.x, map.exponent, map.shiftX)),
                       Saturated(ZoomedRecordPixel(position.y, map.exponent, map.shiftY))};
}

WindowPixel RecordWindowPixel(RecordPixel position) {
    return RecordWindowPixel(position, CurrentZoomMap());
}

WindowPixel RunWindowPixel(SimPosition position, const ZoomMap& map) {
    return WindowPixel{
        Saturated(static_cast<long long>(ZoomedPixel(position.x, map.exponent, map.shiftX)) +
                  map.offsetX),
        Saturated(static_cast<long long>(ZoomedPixel(position.y, map.exponent, map.shiftY)) +
                  map.offsetY)};
}

WindowPixel RunWindowPixel(SimPosition position) {
    return RunWindowPixel(position, CurrentZoomMap());
}

bool RecordPixelAt(WindowPixel pixel, RecordPixel& position) {
    ZoomMap map = CurrentZoomMap();
    RecordPixel found{};
    if (!RecordCoordinateAt(pixel.x, map.shiftX, map.exponent, found.x) ||
        !RecordCoordinateAt(pixel.y, map.shiftY, map.exponent, found.y)) {
        return false;
    }
    position = found;
    return true;
}

SimVelocity DraggedVelocity(RecordPixel particle, WindowPixel pointer) {
    WindowPixel at = RecordWindowPixel(particle);
    int exponent = CurrentZoomExponent();
    double dx =
        std::ldexp(static_cast<double>(static_cast<long long>(pointer.x) - at.x), -exponent);
    double dy =
        std::ldexp(static_cast<double>(static_cast<long long>(pointer.y) - at.y), -exponent);
    return SimVelocity{dx * SimulationSettings.SpeedScale, dy * SimulationSettings.SpeedScale};
}

void SetDraggedVelocity(ParticleRecord* record, WindowPixel pointer) {
    SimVelocity v = DraggedVelocity(RecordPixelOf(*record), pointer);
    record->vx = v.x;
    record->vy = v.y;
}
