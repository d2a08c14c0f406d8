// The changes of the view's zoom: the wheel about the pointer and Fit All. Interface thread.
// Each change holds the simulation thread while the zoom changes, so that no frame mixes the
// old map and the new, then clears the view so that trails restart at the new scale. Refused
// during a vector drag, whose rubber band and velocity belong to the zoom it began at.
#pragma once

#include "display/view_zoom.h"
#include "platform/window_messages.h"

// WM_MOUSEWHEEL over the view: every whole WHEEL_DELTA of turn (finer turns add up) doubles the
// scale (away from the user) or halves it, about the pointer, within 1/64 to 64.
void TurnWheelOverView(HWND view, WPARAM wheel, LPARAM screenPosition);

// Zooms by 2^steps, kept within range, so that what is drawn at the window pixel stays there (to
// half a pixel when zooming out), at any distance from the origin. Nothing happens when the zoom
// stays as it is, or (beyond any double position) when no shift would keep the point.
void ZoomViewAt(WindowPixel pointer, int steps);

// The largest zoom (a power of 2 in range) and the shift at which every particle that the view
// shows with a finite position is in the view with its whole picture, centred: the run's
// snapshot while a run shows it, else the records. ViewOffset goes to 0, its shift taken into
// the zoom's, so the fit holds for the records after the run as well. With nothing to show,
// zoom 1 and no shift. Where not all fit even at the smallest zoom: the smallest zoom, centred
// on the largest group that the view can hold (the most particles), so that particles always
// show.
void FitAllInView();
