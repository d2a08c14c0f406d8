// What a run does on screen: one frame per output time, animated or as trails, and the final
// positions written back into the particle records. Run on the simulation thread.
#pragma once

#include <cstdint>

// One frame at OutputTime: reads the draw mode, then, unless StopFlag is set, predicts every
// particle and draws it. Animate erases each particle's previous block and copies its picture
// opaque; any other mode draws it through its mask over whatever is there.
void DrawFrame();

// After merges on contact: in Animate mode the view is cleared, so that no picture of a particle
// that merged stays behind; the next frame draws every particle. Trails stay as they are.
void EraseMergedPictures();

// Each of the run's records takes the pixel of its last predicted position, without ViewOffset.
void WriteBackPositions();

// A record's 16-bit coordinate for a predicted coordinate: the low 16 bits of its pixel, and for
// nan -32768, a position outside any view.
std::int16_t RecordCoordinate(double v);
