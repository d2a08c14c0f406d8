// What the view tells the layers above it: why the last click placed nothing, and that a click or
// a vector drag has changed something. The shell wires the notices (its readout); unwired they
// do nothing.
#pragma once

#include "platform/win32_types.h"

// Why a click in the view placed no particle.
enum class PlacementRefusal {
    None,             // the last click placed one (or there has been no click)
    NoThread,         // no simulation thread: from Terminate to the next Create
    RunOver,          // the thread has ended its run
    AllPlaced,        // PlacedCount has reached ParticleTarget: the run is under way or starting
    RunTookParticles, // a run has taken the particles, also when the target rose after its start
    BeyondRecords,    // under a zoom out, the point lies beyond the pixels a record can hold
};

// The reason of the last left click in the view. Interface thread only. Default: None.
extern PlacementRefusal LastPlacementRefusal;

// The reason for a click that the view has just refused, from the state as it is now.
PlacementRefusal FindPlacementRefusal(HANDLE simulationThread);

struct ViewNoticesRecord {
    void (*clickHandled)(); // after every left click in the view, placed or refused
    void (*dragChanged)();  // after each line of a vector drag, and when the drag ends
    void (*followEnded)();  // recentring or Fit All has ended following
};
// Called on the interface thread; wired by the shell at start-up.
extern ViewNoticesRecord ViewNotices;

inline void CallViewNotice(void (*notice)()) {
    if (notice != nullptr) {
        notice();
    }
}
