// What a run asks of the layers above it: the frame step, the clearing of the view, the
// write-back of the final positions, the focus change and what follows each frame. The program
// wires the display's routines at start-up; the batch runner and the tests wire their own. A null
// hook does nothing, except the frame step, which then predicts every particle to the output time
// and draws nothing.
#pragma once

struct RunHooksRecord {
    void (*focusMainWindow)();    // the run gives the keyboard focus to the main window
    void (*particlesLoaded)();    // right after the list has been copied into the arrays
    void (*clearView)();          // after the force polynomials, before the first frame
    void (*drawFrame)();          // one frame at OutputTime; it calls PredictFrame
    void (*writeBackPositions)(); // at the end of a run that ended by itself or by StopFlag
    void (*frameDone)();          // after each frame, while OutputTime is still the frame's time
    void (*particlesMerged)();    // after a frame's merges on contact, before the next frame
};

// Wired before any simulation thread is created; read only by the simulation thread.
extern RunHooksRecord RunHooks;

// Calls the hook if it is wired.
inline void CallRunHook(void (*hook)()) {
    if (hook != nullptr) {
        hook();
    }
}
