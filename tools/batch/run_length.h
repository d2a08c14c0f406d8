// Whether a run's frames come to an end soon enough to print them all: a Duration or an
// OutputInterval that never ends the run, or ends it only after billions of frames, would print
// CSV until the disk is full. --max-frames is the way to run such a scenario anyway.
#pragma once

#include <string>

// The most frames a run may draw without --max-frames: with ten particles about 600 MB of CSV.
constexpr double RUN_FRAMES_LIMIT = 1e7;

// The most frames a run with these settings draws before it ends by itself: the frame at time 0,
// one for every output time up to `duration`, and the one after the cycle that passes it, that
// is floor(duration / outputInterval) + 2; 1 when `duration` is below 0 (the first frame ends
// the run); 2 when `outputInterval` is not a number or +inf (no later frame but one at an
// infinite time). +inf when the frames never end: a `duration` that is +inf or not a number is
// never passed, and an `outputInterval` of 0 or less never moves the output time forward.
double RunFrameBound(double duration, double outputInterval);

// Empty when a run with these settings draws at most RUN_FRAMES_LIMIT frames; otherwise a message
// that names the setting which makes the run endless or too long and says how to run it anyway.
std::string LongRunMessage(double duration, double outputInterval);
