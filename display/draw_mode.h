// The draw mode of the next frame, read from the toolbar's draw-mode box.
#pragma once

// Refreshes DrawMode from the draw-mode box and returns it: the selected item's code, or 19
// (Animate) when nothing is selected. A switch from Trail mode to Animate clears the view, since
// Animate erases only each particle's previous block. Without a box DrawMode stays as it is.
// Called by the simulation thread: the queries are messages sent to the interface thread.
int ReadDrawMode();
