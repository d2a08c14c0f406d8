// A top-level window whose native window the display server destroyed for another client (any
// X client may destroy any window): the program is asked to close it as when the user closes
// it from its title bar, so that it does not run on without a window.
#pragma once

// Starts watching the display connection for such destructions; once is enough, more calls do
// nothing. Interface thread.
void WatchForOutsideDestruction();
