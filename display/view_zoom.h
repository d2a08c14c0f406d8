// The zoom's map between simulated coordinates and view pixels (SimulationSettings.ViewZoom):
// positions scale by a power of 2, shift, and round to a pixel; pictures keep their size. At the
// defaults every function here gives the unzoomed pixel, so the drawing is the one without zoom.
//
// Three kinds of coordinate meet here, each its own type so that one is never taken for another:
// the view's window pixels (where the pointer is and where everything is drawn), a record's
// 16-bit pixels (where a particle was placed or written back) and a run's simulated positions.
// Only the named conversions below go from one to another.
#pragma once

#include "model/particle_list.h"
#include "platform/win32_types.h"

#include <cstdint>

// A pixel of the view's client area.
struct WindowPixel {
    int x;
    int y;
};

// A record's position: the unzoomed pixel it was placed at or written back to.
struct RecordPixel {
    std::int16_t x;
    std::int16_t y;
};

// A run's simulated position, in simulated pixels.
struct SimPosition {
    double x;
    double y;
};

// A velocity in simulated pixels per unit of time.
struct SimVelocity {
    double x;
    double y;
};

// One map from positions to window pixels: scale 2^exponent, then the shift, then (a run's
// positions only) the recentring's offset.
struct ZoomMap {
    int exponent;
    double shiftX;
    double shiftY;
    long long offsetX;
    long long offsetY;
};

// Adds 0.5 and truncates toward zero: 2.5 gives 3, -1.2 gives 0, -1.6 gives -1. Defined for
// every double: beyond the 32-bit range the result saturates, and nan gives INT32_MIN, a pixel
// outside any view. The unzoomed rounding of a run's position to a pixel.
int ToPixel(double v);

// The zoom's exponent as the drawing uses it, kept within ZOOM_EXPONENT_MIN..ZOOM_EXPONENT_MAX.
int CurrentZoomExponent();

// The map the view draws with now: ViewZoom and ViewOffset.
ZoomMap CurrentZoomMap();

RecordPixel RecordPixelOf(const ParticleRecord& record);

// Where a record's position is drawn: scaled (exactly: a power of 2) and shifted by the map,
// rounded half up, without its offset (a record never takes the recentring). A whole coordinate
// thus stays as it is unzoomed, a negative one too, which ToPixel would move.
WindowPixel RecordWindowPixel(RecordPixel position, const ZoomMap& map);
WindowPixel RecordWindowPixel(RecordPixel position);

// Where a run's position is drawn: ToPixel(x x 2^exponent + shift) + offset, and so for y; far-off
// pixels saturate beyond any view. With exponent 0 and shift 0, ToPixel(x) + offset to the bit.
WindowPixel RunWindowPixel(SimPosition position, const ZoomMap& map);
WindowPixel RunWindowPixel(SimPosition position);

// The record position drawn nearest the window pixel: the record map inverted,
// (pixel - shift) / 2^exponent rounded half up. False when that falls outside a record's
// 16-bit range. At the defaults the pixel itself.
bool RecordPixelAt(WindowPixel pixel, RecordPixel& position);

// The velocity of a vector dragged from the particle's drawn point to the pointer: the vector
// measured in simulated pixels (window pixels / 2^exponent), times SpeedScale, so that the drag
// shows what the particle will do at every zoom. At the defaults what SetParticleVelocity gives.
// The readout's speed and the release's velocity both come from here.
SimVelocity DraggedVelocity(RecordPixel particle, WindowPixel pointer);

// The record takes the velocity of a drag that ends at the pointer.
void SetDraggedVelocity(ParticleRecord* record, WindowPixel pointer);
