// The simulation view: the black child window in which the user places particles with the mouse
// and in which runs are drawn. Its procedure runs on the interface thread; its state, the end of
// a vector placement and which particles it shows are in view_state.h.
#pragma once

#include "platform/window_messages.h"

#include <cstdint>

// The class the shell registers the view under, with the black stock brush as its background.
inline constexpr char SIMULATION_VIEW_CLASS[] = "ThreadDuz32uzClass";

// Paint, left button down (place), pointer movement (rubber band), left button up (velocity),
// right button down (recentre), the wheel (zoom about the pointer), the keys that take the last
// placement back (placement_undo.h); everything else goes to DefWindowProcA.
LRESULT SimulationViewProc(HWND window, UINT message, WPARAM keyState, LPARAM position);

// Places a particle as a click in Point mode does, refused in the same cases and drawn the same,
// but with the position, velocity, mass and picture given (a scenario's); a picture of 0 is the
// toolbar's current one. Refused, too, while a vector placement is in progress. True when placed.
bool PlaceGivenParticle(std::int16_t x, std::int16_t y, double vx, double vy, double mass,
                        int spriteCode);
