// One particle's values of the three axes as one vector: x, y and z in the first three lanes and 0
// in the fourth. The chosen particle's predictor and corrector then perform each formula once for
// all three axes: every lane performs exactly the IEEE operations of the formula for its axis, in
// the same order, so the bits are those of three scalar evaluations. Without wider vector
// instructions the compiler performs each operation as two halves.
#pragma once

#include "integrator/display_snapshot.h"

typedef double AxisVector __attribute__((vector_size(4 * sizeof(double))));

__attribute__((always_inline)) inline AxisVector LoadAxes(double* const arrays[3], int i) {
    return AxisVector{arrays[0][i], arrays[1][i], arrays[2][i], 0.0};
}

__attribute__((always_inline)) inline void StoreAxes(double* const arrays[3], int i,
                                                     AxisVector value) {
    arrays[0][i] = value[0];
    arrays[1][i] = value[1];
    arrays[2][i] = value[2];
}

// The snapshot's position of particle i, each element loaded whole.
__attribute__((always_inline)) inline AxisVector ReadSnapshotAxes(int i) {
    return AxisVector{ReadSnapshotValue(DisplaySnapshot.x, i),
                      ReadSnapshotValue(DisplaySnapshot.y, i),
                      ReadSnapshotValue(DisplaySnapshot.z, i), 0.0};
}

// Stores a position into the snapshot for particle i, each element whole.
__attribute__((always_inline)) inline void StoreSnapshotAxes(int i, AxisVector value) {
    StoreSnapshotValue(DisplaySnapshot.x, i, value[0]);
    StoreSnapshotValue(DisplaySnapshot.y, i, value[1]);
    StoreSnapshotValue(DisplaySnapshot.z, i, value[2]);
}
