// The force on one particle from the snapshot positions, in the block pipeline of the cycle.
#include "tests/support/force_sum.h"

#include "integrator/cycle/force_blocks.h"
#include "integrator/cycle/vector_clones.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"

namespace {

// Pair terms of the particles at .. at + count - 1 of the block starting at `first`, at their
// snapshot positions.
__attribute__((always_inline)) inline void
TermPiece(const double* __restrict px, const double* __restrict py, const double* __restrict pz,
          const double* __restrict mass, int first, int at, int count, double cx, double cy,
          double cz, double softening, BlockValues& terms) {
    for (int k = at; k < at + count; ++k) {
        int j = first + k;
        PairTerm(px[j], py[j], pz[j], cx, cy, cz, mass[j], softening, terms.x[k], terms.y[k],
                 terms.z[k]);
    }
}

} // namespace

// Only the simulation thread writes the snapshot positions, so its own plain reads of them race
// with nothing: the interface thread only reads them too.
VECTOR_CLONES
void SumForceOnParticle(int chosen, double softening, double force[3]) {
    const double* px = DisplaySnapshot.x;
    const double* py = DisplaySnapshot.y;
    const double* pz = DisplaySnapshot.z;
    const double* mass = IntegratorState.Mass;
    int n = IntegratorState.ParticleCount;
    double cx = px[chosen];
    double cy = py[chosen];
    double cz = pz[chosen];
    double g[3] = {0.0, 0.0, 0.0};
    BlockValues terms[2];
    RunBlocksOneBehind(
        n,
        [&](int first, int count, int slot) __attribute__((always_inline)) {
            FormInPieces(
                count, [&](int at, int length) __attribute__((always_inline)) {
                    TermPiece(px, py, pz, mass, first, at, length, cx, cy, cz, softening,
                              terms[slot]);
                });
            LeaveOutChosen(chosen, first, count, terms[slot]);
        },
        [&](int /*first*/, int count, int slot)
            __attribute__((always_inline)) { AddTerms(terms[slot], count, g, [](int) {}); });
    force[0] = g[0];
    force[1] = g[1];
    force[2] = g[2];
}
