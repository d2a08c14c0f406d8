// The playback speed: the most frames per second that a run draws, or as fast as it can (the
// start). The pacing only waits before a frame; nothing that a run computes depends on it.
//
// Frame k of a paced run is due 1/rate after frame k - 1 was due, so that on time frame k comes
// at start + k / rate. A frame that finds its due time passed is drawn at once; if it is late by
// half a period or more (a slow frame, a suspension, a higher speed chosen), the schedule starts
// again from it: the run never draws a burst of frames to catch up. A change of speed applies to
// the wait in progress.
#pragma once

#include "platform/win32_types.h"

#include <chrono>

// As fast as possible: frames follow each other without waiting.
constexpr int FRAME_RATE_UNLIMITED = 0;

// The longest a wait sleeps before it looks again at StopFlag and the speed; a sleep is a safe
// point, so Suspend and Terminate reach the thread within it, too.
constexpr DWORD FRAME_WAIT_SLICE_MS = 5;

// Set by the interface thread (the menu), read by the simulation thread before each frame; 0 or
// less is as fast as possible.
void SetFrameRateLimit(int framesPerSecond);
int FrameRateLimit();

// One run's schedule: when its last paced frame was due. Unpaced frames leave it unanchored.
struct FramePacer {
    std::chrono::steady_clock::time_point lastDue{};
    bool anchored = false;
};

// Before each frame: waits at safe points until the frame is due. Returns at once when the run
// is unpaced or StopFlag is set, and for the first paced frame, whose time anchors the schedule.
void WaitForFrameDue(FramePacer& pacer);
