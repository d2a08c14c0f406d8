// The simulation view: the black child window in which the user places particles with the mouse
// and in which runs are drawn. Its procedure runs on the interface thread.
#pragma once

#include "display/view_zoom.h"
#include "model/particle_list.h"
#include "platform/window_messages.h"

#include <cstdint>

// The class the shell registers the view under, with the black stock brush as its background.
inline constexpr char SIMULATION_VIEW_CLASS[] = "ThreadDuz32uzClass";

// Paint, left button down (place), pointer movement (rubber band), left button up (velocity),
// right button down (recentre), the wheel (zoom about the pointer), the keys that take the last
// placement back (placement_undo.h); everything else goes to DefWindowProcA.
LRESULT SimulationViewProc(HWND window, UINT message, WPARAM keyState, LPARAM position);

// Whether a paint draws the run's snapshot (its pictures loaded and its thread alive) rather
// than the records.
bool ViewShowsSnapshot();

// Places a particle as a click in Point mode does, refused in the same cases and drawn the same,
// but with the position, velocity, mass and picture given (a scenario's); a picture of 0 is the
// toolbar's current one. Refused, too, while a vector placement is in progress. True when placed.
bool PlaceGivenParticle(std::int16_t x, std::int16_t y, double vx, double vy, double mass,
                        int spriteCode);

// Ends a vector placement in progress, if there is one: the suspension it holds is given back and
// the mouse released; the record keeps the velocity it has. The stop of the simulation thread
// (Terminate and the program's end) calls this once StopFlag is set, so that a placement never
// outlives its record and the thread it held ends by itself.
void EndVectorPlacement();

// The view's state, all touched by the interface thread only.
struct SimulationViewStateRecord {
    bool VectorPlacing;        // the newest record waits for its velocity; the thread is held
    bool RubberLineShown;      // a rubber-band line is on screen, to be erased before the next
    WindowPixel RubberLineEnd; // the pointer end of that line
    WindowPixel LastPointer;   // the pointer position of the last mouse message handled
    ParticleRecord* RecordBeingPlaced; // created by the last accepted click
    HANDLE HeldThread;                 // the thread the vector placement suspended
};
extern SimulationViewStateRecord SimulationViewState;
