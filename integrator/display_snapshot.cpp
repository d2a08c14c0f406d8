// The display snapshot's arrays and their release.
#include "integrator/display_snapshot.h"

#include "model/memory_blocks.h"
#include "model/simulation_settings.h"

DisplaySnapshotRecord DisplaySnapshot{};

namespace {
template <typename T>
void FreeSnapshotArray(T*& array) {
    if (array != nullptr) {
        FreeBlock(array);
        array = nullptr;
    }
}
} // namespace

void FreeDisplaySnapshot() {
    SimulationSettings.SnapshotValid = 0;
    FreeSnapshotArray(DisplaySnapshot.image);
    FreeSnapshotArray(DisplaySnapshot.mask);
    FreeSnapshotArray(DisplaySnapshot.bitmapInfo);
    FreeSnapshotArray(DisplaySnapshot.x);
    FreeSnapshotArray(DisplaySnapshot.y);
    FreeSnapshotArray(DisplaySnapshot.z);
    DisplaySnapshot.count = 0;
}
