// Following: each frame of a run drawn with the view offset that keeps the heaviest body or the
// centre of mass at the view's centre, as a recentring on it would. The view is not cleared for
// it, so trails show the motion relative to the followed point.
#pragma once

#include "display/view_zoom.h"

// The point that `mode` (SimulationSettings.FollowMode) follows, from the snapshot's positions
// and the run's masses: the heaviest particle with a finite position (the lowest index among
// equals), or the centre of mass of the particles with finite positions. False for
// CMD_FOLLOW_OFF, or when no such point exists. Simulation thread, after a frame's prediction.
bool FollowedPoint(int mode, SimPosition& point);

// While following, ViewOffset takes the value that draws the followed point at the view's centre
// (ViewRect's middle) under the current zoom; otherwise, or when the point lies beyond the
// offsets a view can take, the offset stays. Simulation thread, between a frame's prediction and
// its drawing; it makes no platform call between its reading of the mode and its writing of the
// offset, so a holder of the thread that ends following finds the offset settled.
// Returns how far the offset moved, so that Animate erases the last frame's pictures where they
// were drawn.
struct OffsetShift {
    long long x;
    long long y;
};
OffsetShift FollowInFrame();

// Following ends, if it was on, and ViewNotices.followEnded tells the shell (its menu's check goes
// back to Off). Interface thread, with the simulation thread held or none running: recentring
// and Fit All.
void EndFollowing();
