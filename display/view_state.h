// The simulation view's state: the vector placement in progress, its rubber band and the last
// pointer, with what ends a placement and what tells which particles the view shows. Placement,
// the taking back of a placement and the zoom all read it here. Interface thread.
#pragma once

#include "display/view_zoom.h"
#include "model/particle_list.h"
#include "platform/win32_types.h"

// The view's state, all touched by the interface thread only.
struct SimulationViewStateRecord {
    bool VectorPlacing;        // the newest record waits for its velocity; the thread is held
    bool RubberLineShown;      // a rubber-band line is on screen, to be erased before the next
    WindowPixel RubberLineEnd; // the pointer end of that line
    WindowPixel LastPointer;   // the pointer position of the last mouse message handled
    ParticleRecord* RecordBeingPlaced; // created by the last accepted click
    HANDLE HeldThread;                 // the thread the vector placement suspended
};
extern SimulationViewStateRecord SimulationViewState;

// Whether a paint draws the run's snapshot (its pictures loaded and its thread alive) rather
// than the records.
bool ViewShowsSnapshot();

// The drag is over: its one suspension given back to the held thread and the mouse released
// from `view`; the record keeps the velocity it has.
void FinishVectorDrag(HWND view);

// Ends a vector placement in progress, if there is one: the suspension it holds is given back and
// the mouse released; the record keeps the velocity it has. The stop of the simulation thread
// (Terminate and the program's end) calls this once StopFlag is set, so that a placement never
// outlives its record and the thread it held ends by itself.
void EndVectorPlacement();
