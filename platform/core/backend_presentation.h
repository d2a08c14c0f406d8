// What the core asks of the backend when pixels of a window change: that they be shown. The
// backend shows what changed at most once a frame, from the windows' surfaces.
#pragma once

// Asks for the changed pixels to be shown; any thread, cheap when a request is already open.
void RequestPresentation();
