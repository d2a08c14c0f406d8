// The display snapshot: what the view is drawn from while a run lives and after it has ended.
// The simulation thread writes the positions while the interface thread may paint from them, so
// every position element is stored and loaded whole (relaxed atomic access through the helpers).
#pragma once

#include "model/shared_value.h"
#include "platform/win32_types.h"

#include <atomic>
#include <mutex>

struct DisplaySnapshotRecord {
    HDC* image;         // each particle's picture, borrowed from the sprite catalogue
    HDC* mask;          // its mask, borrowed likewise
    BITMAP* bitmapInfo; // copy of the picture's description; only width and height are read
    double* x;          // latest predicted position; simulated pixels, before any view offset
    double* y;
    double* z;
    int count; // elements in use: the particle count of the run, lowered by merges on contact
    // Set once the run has filled image, mask and bitmapInfo (published after the last element),
    // cleared with the arrays. Until then a repaint must not read those three arrays.
    SharedInt picturesLoaded{0};
};

// Held by the simulation thread while a merge on contact moves pictures and lowers `count`, and
// by the interface thread's paint while it reads them. The simulation thread's own reads need it
// not: it is the only writer.
extern std::mutex SnapshotPicturesMutex;

// Valid while SnapshotValid is set: the run publishes that flag once all six arrays exist, before
// it has loaded the pictures into them.
extern DisplaySnapshotRecord DisplaySnapshot;

// One whole position element: the simulation thread stores, the interface thread loads.
inline void StoreSnapshotValue(double* array, int index, double value) {
    std::atomic_ref<double>(array[index]).store(value, std::memory_order_relaxed);
}
inline double ReadSnapshotValue(const double* array, int index) {
    return std::atomic_ref<double>(const_cast<double*>(array)[index])
        .load(std::memory_order_relaxed);
}

// The positions of particles 0 .. n - 1 as x, y, z of each in turn, into out[0 .. 3 n - 1].
void CopySnapshotPositions(int n, double* out);

// Allocates the six arrays for n particles in their order: the picture handles and descriptions,
// then `between` (when given: the run gives the focus to the main window there), then the
// positions; sets `count` and publishes SnapshotValid once all six exist.
void AllocDisplaySnapshot(int n, void (*between)());

// True once the run that built the snapshot has filled its picture arrays: from then on they may
// be read on any thread (acquire).
inline bool SnapshotPicturesLoaded() {
    return DisplaySnapshot.picturesLoaded.Acquire() != 0;
}

// Gives back every snapshot array that exists and clears SnapshotValid. Only once the simulation
// thread has ended: it frees what a run that was ended early had allocated, too.
void FreeDisplaySnapshot();
