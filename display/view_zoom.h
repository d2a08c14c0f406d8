// The zoom's map between simulated coordinates and view pixels (SimulationSettings.ViewZoom):
// positions scale by a power of 2, shift, and round to a pixel; pictures keep their size. At the
// defaults every function here gives the unzoomed pixel, so the drawing is the one without zoom.
#pragma once

#include "model/particle_list.h"
#include "platform/win32_types.h"

#include <cstdint>

// The zoom's exponent as the drawing uses it, kept within ZOOM_EXPONENT_MIN..ZOOM_EXPONENT_MAX.
int CurrentZoomExponent();

// A run's simulated coordinate on the view: ToPixel(v x 2^exponent + shift). The scale is exact
// (a power of 2); with exponent 0 and shift 0 this is ToPixel(v) itself.
int ZoomedPixel(double v, int exponent, double shift);

// A record's whole coordinate on the view: v x 2^exponent + shift rounded half up, so that a
// whole coordinate stays as it is unzoomed (a negative one too, which ToPixel would move).
long long ZoomedRecordPixel(std::int16_t v, int exponent, double shift);

// Where a record's position is drawn: scaled and shifted by the zoom, without ViewOffset (a
// record never takes the recentring). At the defaults the record's own (x, y).
POINT RecordScreenPoint(const ParticleRecord& record);

// The record coordinate drawn nearest the view's client point: the record map inverted,
// (pixel - shift) / 2^exponent rounded half up. False when that falls outside a record's
// 16-bit range. At the defaults the point itself.
bool RecordPositionAt(int x, int y, std::int16_t& recordX, std::int16_t& recordY);

// The velocity of a vector drag that ends at the client point: the vector from the record's
// drawn point to the pointer measured in simulated pixels (screen pixels / 2^exponent), times
// SpeedScale, so that the drag shows what the particle will do at every zoom. At the defaults
// what SetParticleVelocity gives.
void SetDraggedVelocity(ParticleRecord* record, int pointerX, int pointerY);
