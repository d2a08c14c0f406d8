// The view's state and the end of a vector placement.
#include "display/view_state.h"

#include "display/display_windows.h"
#include "display/view_notices.h"
#include "integrator/display_snapshot.h"
#include "platform/threads.h"
#include "platform/window_api.h"

// Zeroed at start: no drag, no held thread and no record, so EndVectorPlacement does no harm
// before the first click.
SimulationViewStateRecord SimulationViewState{};

namespace {

// A failed query counts as a thread still alive.
bool SimulationThreadEnded() {
    DWORD code = 0;
    return GetExitCodeThread(SimulationThreadHandle, &code) != FALSE && code != STILL_ACTIVE;
}

} // namespace

bool ViewShowsSnapshot() {
    // With a null thread handle the exit query fails, which counts as not ended, so the loaded
    // pictures alone decide.
    return SnapshotPicturesLoaded() && !SimulationThreadEnded();
}

void FinishVectorDrag(HWND view) {
    SimulationViewStateRecord& state = SimulationViewState;
    state.VectorPlacing = false;
    // The handle leaves the state before the thread resumes, so the one suspension can't be given
    // back twice. VectorPlacing is cleared ahead of ReleaseCapture, which notifies the window at
    // once; code run by that message finds the drag over.
    HANDLE held = state.HeldThread;
    state.HeldThread = nullptr;
    ResumeThread(held);
    if (GetCapture() == view) {
        ReleaseCapture();
    }
    CallViewNotice(ViewNotices.dragChanged);
}

void EndVectorPlacement() {
    if (SimulationViewState.VectorPlacing) {
        FinishVectorDrag(SimulationViewHandle);
    }
    // Cleared even with no drag in progress, since FinishVectorDrag leaves this pointer set.
    SimulationViewState.RecordBeingPlaced = nullptr;
}
