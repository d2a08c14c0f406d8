// The zoom's map: scaling by powers of 2, its shift, and its inverse for placement.
#include "display/view_zoom.h"

#include "display/view_pixels.h"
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

} // namespace

int CurrentZoomExponent() {
    return std::clamp<int>(SimulationSettings.ViewZoom.exponent, ZOOM_EXPONENT_MIN,
                           ZOOM_EXPONENT_MAX);
}

int ZoomedPixel(double v, int exponent, double shift) {
    if (exponent == 0 && shift == 0.0) {
        return ToPixel(v); // the unzoomed drawing, to the bit
    }
    return ToPixel(std::ldexp(v, exponent) + shift);
}

long long ZoomedRecordPixel(std::int16_t v, int exponent, double shift) {
    // Unzoomed, -3 becomes floor(-2.5) = -3, whereas truncation would give -2.
    return RoundHalfUp(std::ldexp(static_cast<double>(v), exponent) + shift);
}

POINT RecordScreenPoint(const ParticleRecord& record) {
    const ViewZoomRecord& zoom = SimulationSettings.ViewZoom;
    int exponent = CurrentZoomExponent();
    auto toLong = [](long long v) {
        return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    return POINT{toLong(ZoomedRecordPixel(record.x, exponent, zoom.shiftX)),
                 toLong(ZoomedRecordPixel(record.y, exponent, zoom.shiftY))};
}

bool RecordPositionAt(int x, int y, std::int16_t& recordX, std::int16_t& recordY) {
    const ViewZoomRecord& zoom = SimulationSettings.ViewZoom;
    int exponent = CurrentZoomExponent();
    std::int16_t rx = 0;
    std::int16_t ry = 0;
    // Both axes go through locals, so the caller's coordinates stay untouched when either one is
    // out of range.
    if (!RecordCoordinateAt(x, zoom.shiftX, exponent, rx) ||
        !RecordCoordinateAt(y, zoom.shiftY, exponent, ry)) {
        return false;
    }
    recordX = rx;
    recordY = ry;
    return true;
}

void SetDraggedVelocity(ParticleRecord* record, int pointerX, int pointerY) {
    // The drag starts at the drawn, rounded point, so a pointer exactly on it gives velocity 0.
    POINT at = RecordScreenPoint(*record);
    int exponent = CurrentZoomExponent();
    // The difference is taken in 64 bits because the drawn point may be saturated near the 32-bit
    // limits. With exponent 1, a pointer 20 pixels to the right gives dx = 10.
    double dx = std::ldexp(static_cast<double>(static_cast<long long>(pointerX) - at.x), -exponent);
    double dy = std::ldexp(static_cast<double>(static_cast<long long>(pointerY) - at.y), -exponent);
    record->vx = dx * SimulationSettings.SpeedScale;
    record->vy = dy * SimulationSettings.SpeedScale;
}
