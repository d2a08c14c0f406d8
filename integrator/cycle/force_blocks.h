// The block pipeline of the cycle's force sums. The per-pair work (softened distance, q and f, and
// in the prediction pass the prediction) runs in blocks that the compiler turns into vector code
// lane by lane, with the same IEEE operations and so the same bits; the force sum then adds the
// terms sequentially in index order. Only for the cycle's own files, which build it with the
// options of its vector loops (integrator/CMakeLists.txt).
#pragma once

#include "integrator/pair_rules.h"

#include <cmath>

constexpr int FORCE_BLOCK = 16;

// One block's worth of per-particle values, one array per axis.
struct BlockValues {
    double x[FORCE_BLOCK];
    double y[FORCE_BLOCK];
    double z[FORCE_BLOCK];
};

// f for a pair at squared distance `squared`, with whether the pair counts (PairCounts).
__attribute__((always_inline)) inline double PairFactor(double squared, double mass,
                                                        double softening, bool& counts) {
    double q = 1.0 / (squared + softening);
    double f = (mass * q) * std::sqrt(q);
    counts = PairCounts(q, f);
    return f;
}

// f d for the pair (chosen, j) with j's position (px, py, pz); -0.0 when the pair does not count.
// x + (-0.0) is x for every x, so such a term leaves the sum exactly as if it were skipped.
__attribute__((always_inline)) inline void PairTerm(double px, double py, double pz, double cx,
                                                    double cy, double cz, double mass,
                                                    double softening, double& tx, double& ty,
                                                    double& tz) {
    double dx = px - cx;
    double dy = py - cy;
    double dz = pz - cz;
    bool counts;
    double f = PairFactor((dx * dx + dy * dy) + dz * dz, mass, softening, counts);
    // Products first, then the choice: a select of two values needs no branch in vector code.
    double fx = f * dx;
    double fy = f * dy;
    double fz = f * dz;
    tx = counts ? fx : -0.0;
    ty = counts ? fy : -0.0;
    tz = counts ? fz : -0.0;
}

// The same term in a planar run (PlanarRun), where both z are +0: dz is +0, and dz * dz would add
// +0 to a sum of squares that is never -0, which leaves it as it is; the z term would be +0 or
// -0, which leaves the z sum at +0. So x and y alone give the same bits.
__attribute__((always_inline)) inline void PlanarPairTerm(double px, double py, double cx,
                                                          double cy, double mass, double softening,
                                                          double& tx, double& ty) {
    double dx = px - cx;
    double dy = py - cy;
    bool counts;
    double f = PairFactor(dx * dx + dy * dy, mass, softening, counts);
    double fx = f * dx;
    double fy = f * dy;
    tx = counts ? fx : -0.0;
    ty = counts ? fy : -0.0;
}

// The chosen particle's own term, when it lies in the block starting at `first`, becomes -0.0.
// A prediction pass passes its block's predictions as well: the chosen particle keeps its
// higher-order position (cx, cy, cz) there, which the snapshot holds already, so that storing
// it again changes nothing.
__attribute__((always_inline)) inline void LeaveOutChosen(int chosen, int first, int count,
                                                          BlockValues& terms,
                                                          BlockValues* predicted = nullptr,
                                                          double cx = 0.0, double cy = 0.0,
                                                          double cz = 0.0) {
    unsigned own = static_cast<unsigned>(chosen - first);
    if (own < static_cast<unsigned>(count)) {
        terms.x[own] = -0.0;
        terms.y[own] = -0.0;
        terms.z[own] = -0.0;
        if (predicted != nullptr) {
            predicted->x[own] = cx;
            predicted->y[own] = cy;
            predicted->z[own] = cz;
        }
    }
}

// Forms a block of `count` particles as pieces of constant lengths, so that each becomes vector
// code: a full block at once, a shorter last block as pieces of 8, 4, 2 and 1. formPiece(at,
// length) forms the block's particles at .. at + length - 1.
template <typename FormPiece>
__attribute__((always_inline)) inline void FormInPieces(int count, FormPiece formPiece) {
    static_assert(FORCE_BLOCK == 16, "the pieces of a short block add up to at most 15");
    if (count == FORCE_BLOCK) {
        formPiece(0, FORCE_BLOCK);
        return;
    }
    int at = 0;
    if ((count & 8) != 0) {
        formPiece(at, 8);
        at += 8;
    }
    if ((count & 4) != 0) {
        formPiece(at, 4);
        at += 4;
    }
    if ((count & 2) != 0) {
        formPiece(at, 2);
        at += 2;
    }
    if ((count & 1) != 0) {
        formPiece(at, 1);
    }
}

// Adds a block's terms to g in index order, calling alongside(k) for each particle k of the block
// first: one scalar loop for both, so that what a pass stores of a particle shares its loop step.
// A planar pass adds x and y only: its z sum stays +0.
template <bool Planar = false, typename Alongside>
__attribute__((always_inline)) inline void AddTerms(const BlockValues& terms, int count,
                                                    double g[3], Alongside alongside) {
    double gx = g[0];
    double gy = g[1];
    double gz = g[2];
    for (int k = 0; k < count; ++k) {
        alongside(k);
        gx += terms.x[k];
        gy += terms.y[k];
        if (!Planar) {
            gz += terms.z[k];
        }
    }
    g[0] = gx;
    g[1] = gy;
    g[2] = gz;
}

// A pass over particles 0 .. n - 1 in blocks of FORCE_BLOCK and a shorter last one, run one block
// behind: while the vector code forms the terms of one block (formBlock), the sequential sum adds
// those of the block before (addBlock), which were stored well before they are read. Both are
// called as (first, count, slot): the block's first particle, its length, and which of two
// buffers holds it. With count the constant FORCE_BLOCK the full blocks become vector code.
template <typename FormBlock, typename AddBlock>
__attribute__((always_inline)) inline void RunBlocksOneBehind(int n, FormBlock formBlock,
                                                              AddBlock addBlock) {
    int blocks = n / FORCE_BLOCK;
    for (int b = 0; b < blocks; ++b) {
        int first = b * FORCE_BLOCK;
        formBlock(first, FORCE_BLOCK, b & 1);
        if (b > 0) {
            addBlock(first - FORCE_BLOCK, FORCE_BLOCK, (b - 1) & 1);
        }
    }
    if (blocks > 0) {
        addBlock((blocks - 1) * FORCE_BLOCK, FORCE_BLOCK, (blocks - 1) & 1);
    }
    int first = blocks * FORCE_BLOCK;
    int rest = n - first;
    formBlock(first, rest, 0);
    addBlock(first, rest, 0);
}
