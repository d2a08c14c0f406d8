// The zoom's map: scaling by powers of 2, its shift, and its inverse for placement.
#include "display/view_zoom.h"

#include "display/view_pixels.h"
#include "model/simulation_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int CurrentZoomExponent() {
    return std::clamp<int>(SimulationSettings.ViewZoom.exponent, ZOOM_EXPONENT_MIN,
                           ZOOM_EXPONENT_MAX);
}

int ZoomedPixel(double v, int exponent) {
    return ToPixel(exponent == 0 ? v : std::ldexp(v, exponent));
}

long long ZoomedRecordPixel(std::int16_t v, int exponent) {
    exponent = std::clamp(exponent, ZOOM_EXPONENT_MIN, ZOOM_EXPONENT_MAX);
    if (exponent >= 0) {
        return static_cast<long long>(v) * (1LL << exponent);
    }
    return static_cast<long long>(std::floor(std::ldexp(static_cast<double>(v), exponent) + 0.5));
}

POINT RecordScreenPoint(const ParticleRecord& record) {
    const ViewZoomRecord& zoom = SimulationSettings.ViewZoom;
    int exponent = CurrentZoomExponent();
    // At most 32767 x 64 plus a shift of at most 2^30: inside a LONG.
    return POINT{static_cast<LONG>(ZoomedRecordPixel(record.x, exponent) + zoom.shiftX),
                 static_cast<LONG>(ZoomedRecordPixel(record.y, exponent) + zoom.shiftY)};
}

namespace {

bool RecordCoordinateAt(long long pixel, int shift, int exponent, std::int16_t& coordinate) {
    double v = std::floor(std::ldexp(static_cast<double>(pixel - shift), -exponent) + 0.5);
    if (v < INT16_MIN || v > INT16_MAX) {
        return false;
    }
    coordinate = static_cast<std::int16_t>(v);
    return true;
}

} // namespace

bool RecordPositionAt(int x, int y, std::int16_t& recordX, std::int16_t& recordY) {
    const ViewZoomRecord& zoom = SimulationSettings.ViewZoom;
    int exponent = CurrentZoomExponent();
    std::int16_t rx = 0;
    std::int16_t ry = 0;
    if (!RecordCoordinateAt(x, zoom.shiftX, exponent, rx) ||
        !RecordCoordinateAt(y, zoom.shiftY, exponent, ry)) {
        return false;
    }
    recordX = rx;
    recordY = ry;
    return true;
}

void SetDraggedVelocity(ParticleRecord* record, int pointerX, int pointerY) {
    POINT at = RecordScreenPoint(*record);
    int exponent = CurrentZoomExponent();
    double dx = std::ldexp(static_cast<double>(static_cast<long long>(pointerX) - at.x), -exponent);
    double dy = std::ldexp(static_cast<double>(static_cast<long long>(pointerY) - at.y), -exponent);
    record->vx = dx * SimulationSettings.SpeedScale;
    record->vy = dy * SimulationSettings.SpeedScale;
}
