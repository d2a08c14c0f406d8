// The output schedule: frames at the output times 0, OutputInterval, 2 OutputInterval, ...,
// each showing every particle predicted to that time, with cycles in between; and the run's end.
#pragma once

#include <climits>

// Particle j predicted to OutputTime (fifth order) into the snapshot's x, y, z.
void PredictToOutputTime(int j);

// The prediction of one frame: tests StopFlag once and, when it is clear, predicts every particle
// in index order. Returns whether it predicted (a frame that finds StopFlag set draws nothing).
// The display's frame step calls this; an unwired frame hook stands for it.
bool PredictFrame();

// Bounds on a schedule beyond its own end test, for a run that must end within a budget (the
// fuzzer's); the default bounds nothing. afterCycle, when given, is called after every cycle
// that advanced the run (a check of the run's state between two cycles).
struct ScheduleLimits {
    long long frames = LLONG_MAX; // no frame after this many
    long long cycles = LLONG_MAX; // no cycle once CycleCount has reached this
    void (*afterCycle)() = nullptr;
};

// How a schedule ended: by itself (the end test or a cycle), or at one of its limits.
enum class ScheduleEnd { BY_ITSELF, AT_LIMIT };

// Frames and cycles from the first frame at OutputTime 0 until the end test or a cycle ends the
// run: after a frame once Duration < CurrentTime or StopFlag is set; after a cycle that found
// StopFlag set or that had nothing left to do. Each frame first waits for its due time at the
// playback speed (integrator/frame_pacing.h).
ScheduleEnd RunOutputSchedule(const ScheduleLimits& limits = ScheduleLimits{});
