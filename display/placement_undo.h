// Taking back the last placement before a run has taken the particles, with Backspace or Ctrl+Z
// in the main window or the view (the keyboard goes to them whenever no toolbar box has it, so
// a box keeps its own editing keys). Interface thread.
#pragma once

#include "platform/window_messages.h"

// The newest particle taken back while placing is still open (no run has taken the list, none is
// being drawn): its record given back, its picture and the rubber-band line its drag left erased
// at the window pixels where they are drawn, the others redrawn where they showed through them. A
// vector placement in progress ends with it: the particle being dragged is the one taken back, its
// line erased, the held thread let go. True when a particle was taken back; with none placed, or
// once a run has taken them, nothing changes.
bool UndoLastPlacement();

// For WM_KEYDOWN: Backspace, or Z with Ctrl held and neither Shift nor Alt, takes the last
// placement back. True when the key is one of them (handled, whether or not anything was taken
// back); every other key is left to the caller.
bool HandleUndoKey(WPARAM virtualKey);
