// The display snapshot's arrays and their release.
#include "integrator/display_snapshot.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"

// Manages the life of the arrays the view is drawn from: allocation publishes SnapshotValid last,
// and release clears both flags before freeing anything. The record starts with null pointers,
// which the release skips. Copying loads each coordinate separately, so a copy taken during a run
// can mix positions of different times.
std::mutex SnapshotPicturesMutex;
DisplaySnapshotRecord DisplaySnapshot{};

namespace {
template <typename T>
void FreeSnapshotArray(T*& array) {
    if (array != nullptr) {
        FreeBlock(array);
        // Null lets a repeated release skip this array.
        array = nullptr;
    }
}
} // namespace

void CopySnapshotPositions(int n, double* out) {
    for (int j = 0; j < n; ++j) {
        // Particle 2 fills out[6] to out[8].
        out[3 * j] = ReadSnapshotValue(DisplaySnapshot.x, j);
        out[3 * j + 1] = ReadSnapshotValue(DisplaySnapshot.y, j);
        out[3 * j + 2] = ReadSnapshotValue(DisplaySnapshot.z, j);
    }
}

void AllocDisplaySnapshot(int n, void (*between)()) {
    DisplaySnapshot.image = static_cast<HDC*>(AllocBlock(n, sizeof(HDC)));
    DisplaySnapshot.mask = static_cast<HDC*>(AllocBlock(n, sizeof(HDC)));
    DisplaySnapshot.bitmapInfo = static_cast<BITMAP*>(AllocBlock(n, sizeof(BITMAP)));
    if (between != nullptr) {
        between();
    }
    DisplaySnapshot.x = static_cast<double*>(AllocBlock(n, sizeof(double)));
    DisplaySnapshot.y = static_cast<double*>(AllocBlock(n, sizeof(double)));
    DisplaySnapshot.z = static_cast<double*>(AllocBlock(n, sizeof(double)));
    DisplaySnapshot.count = n;
    // Set after the pointers and count, which a reader seeing the flag relies on.
    SimulationSettings.SnapshotValid.Publish(1);
}

void FreeDisplaySnapshot() {
    SimulationSettings.SnapshotValid = 0;
    DisplaySnapshot.picturesLoaded = 0;
    // The handles inside are borrowed, so only the arrays holding them are freed.
    FreeSnapshotArray(DisplaySnapshot.image);
    FreeSnapshotArray(DisplaySnapshot.mask);
    FreeSnapshotArray(DisplaySnapshot.bitmapInfo);
    FreeSnapshotArray(DisplaySnapshot.x);
    FreeSnapshotArray(DisplaySnapshot.y);
    FreeSnapshotArray(DisplaySnapshot.z);
    DisplaySnapshot.count = 0;
}
