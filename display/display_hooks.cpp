// The display's run hooks.
#include "display/display_hooks.h"

#include "display/display_windows.h"
#include "display/frame_drawing.h"
#include "display/view_pixels.h"
#include "integrator/run_hooks.h"
#include "platform/window_api.h"

void FocusMainWindow() {
    // The handle is loaded at each call, so the hook can be wired before the main window's handle
    // is set.
    SetFocus(MainWindowHandle);
}

void WireDisplayHooks() {
    RunHooks.focusMainWindow = FocusMainWindow;
    RunHooks.clearView = ClearView;
    RunHooks.drawFrame = DrawFrame;
    // Depends on the frames drawn before it: it reads the snapshot positions that DrawFrame's
    // prediction last left.
    RunHooks.writeBackPositions = WriteBackPositions;
    RunHooks.particlesMerged = EraseMergedPictures;
}
