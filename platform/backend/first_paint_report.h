// Start-up measurement: a program started with ASTRELON_FIRST_PAINT_FD=N in its environment
// gets one byte written to descriptor N once its first window picture has reached the window
// system, so that whoever started it can time start-up and look at the settled process.
#pragma once

// Called by every paint of a window's pixels into the toolkit; only the first one counts, and
// the byte follows once the toolkit has flushed that paint. Interface thread only.
void ReportFirstPaint();
