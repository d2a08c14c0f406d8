// The output schedule: frames at the output times 0, OutputInterval, 2 OutputInterval, ...,
// each showing every particle predicted to that time, with cycles in between; and the run's end.
#pragma once

// Particle j predicted to OutputTime (fifth order) into the snapshot's x, y, z.
void PredictToOutputTime(int j);

// The prediction of one frame: tests StopFlag once and, when it is clear, predicts every particle
// in index order. Returns whether it predicted (a frame that finds StopFlag set draws nothing).
// The display's frame step calls this; an unwired frame hook stands for it.
bool PredictFrame();

// Frames and cycles from the first frame at OutputTime 0 until the end test or a cycle ends the
// run: after a frame once Duration < CurrentTime or StopFlag is set; after a cycle that found
// StopFlag set or that had nothing left to do. Each frame first waits for its due time at the
// playback speed (integrator/frame_pacing.h).
void RunOutputSchedule();
