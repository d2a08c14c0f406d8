// The rubber-band lines that vector drags have left on screen, each kept with the place of its
// particle in the list, so that taking a particle back erases its line too: a released drag's
// last line stays until its area is repainted, also after later placements. Interface thread.
#pragma once

#include "display/view_zoom.h"

// A line as it was drawn: from the pointer up to the particle's window pixel.
struct RubberLine {
    WindowPixel pointerEnd;
    WindowPixel particleEnd;
};

// The line now on screen for the particle placed `placed`-th (0: the oldest); it replaces the one
// noted before for it.
void NoteRubberLine(int placed, const RubberLine& line);

// The lines of the particles placed `placed`-th and later are forgotten: a placement there starts
// afresh, and a particle taken back takes its line along.
void ForgetRubberLinesFrom(int placed);

// The line left for the particle placed `placed`-th, if one was drawn.
bool RubberLineLeft(int placed, RubberLine& line);
