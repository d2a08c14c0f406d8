// The prediction of every particle to the output time for a frame, block by block in the cycle's
// vector code.
#include "integrator/cycle/force_blocks.h"
#include "integrator/cycle/vector_clones.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/output_schedule.h"
#include "model/simulation_settings.h"

#include <bit>
#include <cstdint>

namespace {

// The arrays a frame's prediction reads, gathered once.
struct FrameArrays {
    const double* __restrict t0;
    const double* __restrict t1;
    const double* __restrict t2;
    const double* __restrict pos[3];
    const double* __restrict vel[3];
    const double* __restrict half[3];
    const double* __restrict sixth[3];
    const double* __restrict d2[3];
    const double* __restrict d3[3];
};

FrameArrays ArraysOfThisFrame() {
    const IntegratorStateRecord& st = IntegratorState;
    return {st.Time0,
            st.Time1,
            st.Time2,
            {st.PosX, st.PosY, st.PosZ},
            {st.VelX, st.VelY, st.VelZ},
            {st.HalfForceX, st.HalfForceY, st.HalfForceZ},
            {st.SixthForceDotX, st.SixthForceDotY, st.SixthForceDotZ},
            {st.Diff2X, st.Diff2Y, st.Diff2Z},
            {st.Diff3X, st.Diff3Y, st.Diff3Z}};
}

// One axis of particle j's fifth-order position at `time`, s after its own time.
__attribute__((always_inline)) inline double AxisAt(const FrameArrays& a, int axis, int j, double s,
                                                    double span) {
    double d3 = a.d3[axis][j];
    double spanTerm = span * d3 + a.d2[axis][j];
    return ((((d3 * s * 0.05 + spanTerm / 12.0) * s + a.sixth[axis][j]) * s + a.half[axis][j]) * s +
            a.vel[axis][j]) *
               s +
           a.pos[axis][j];
}

// The positions at `time` of the particles at .. at + count - 1 of the block starting at `first`.
// With count a constant the loop becomes vector code.
__attribute__((always_inline)) inline void PredictFramePiece(const FrameArrays& a, double time,
                                                             int first, int at, int count,
                                                             BlockValues& out) {
    for (int k = at; k < at + count; ++k) {
        int j = first + k;
        double s = time - a.t0[j];
        double span = (a.t0[j] - a.t1[j]) + (a.t0[j] - a.t2[j]);
        out.x[k] = AxisAt(a, 0, j, s, span);
        out.y[k] = AxisAt(a, 1, j, s, span);
        out.z[k] = AxisAt(a, 2, j, s, span);
    }
}

// Stores the block's positions into the snapshot; a z other than +0 ends the run's planar passes.
void StoreFramePositions(const BlockValues& positions, int first, int count) {
    std::uint64_t zBits = 0;
    for (int k = 0; k < count; ++k) {
        StoreSnapshotValue(DisplaySnapshot.x, first + k, positions.x[k]);
        StoreSnapshotValue(DisplaySnapshot.y, first + k, positions.y[k]);
        StoreSnapshotValue(DisplaySnapshot.z, first + k, positions.z[k]);
        zBits |= std::bit_cast<std::uint64_t>(positions.z[k]);
    }
    if (zBits != 0) {
        IntegratorState.PlanarRun = false;
    }
}

} // namespace

void PredictToOutputTime(int j) {
    BlockValues position;
    PredictFramePiece(ArraysOfThisFrame(), IntegratorState.OutputTime, j, 0, 1, position);
    StoreFramePositions(position, j, 1);
}

// Block by block: the vector code predicts a block, then its positions are stored one whole
// snapshot element at a time.
VECTOR_CLONES
bool PredictFrame() {
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    FrameArrays arrays = ArraysOfThisFrame();
    double time = IntegratorState.OutputTime;
    int n = IntegratorState.ParticleCount;
    BlockValues positions;
    for (int first = 0; first < n; first += FORCE_BLOCK) {
        int count = n - first < FORCE_BLOCK ? n - first : FORCE_BLOCK;
        FormInPieces(
            count, [&](int at, int length) __attribute__((always_inline)) {
                PredictFramePiece(arrays, time, first, at, length, positions);
            });
        StoreFramePositions(positions, first, count);
    }
    return true;
}
