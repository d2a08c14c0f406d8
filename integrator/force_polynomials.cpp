// Force polynomial initialisation. Force means force per unit mass with a gravitational constant
// of 1, softened by SofteningTerm added to every squared distance. Every pair is visited from both
// sides (outer i, inner j, both ascending), so each sum runs in one fixed order.
#include "integrator/force_polynomials.h"

#include "integrator/cycle/time_step_cycle.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

#include <cmath>

namespace {

// What both sums take from the pair (i, j): j's position and velocity relative to i's,
// q = 1 / (|d|^2 + softening) and f = m_j q sqrt(q).
struct PairGeometry {
    double dx, dy, dz;
    double ux, uy, uz;
    double q, f;
};

// Visits every pair (i, j) with j != i that counts (PairCounts), outer i and inner j both
// ascending, with its geometry. Before each i a safe point, and SofteningTerm read afresh.
template <typename Visit>
inline void ForEachCountingPair(Visit visit) {
    const IntegratorStateRecord& s = IntegratorState;
    int n = IntegratorState.ParticleCount;
    for (int i = 0; i < n; ++i) {
        ThreadCheckpoint();
        double softening = SimulationSettings.SofteningTerm;
        for (int j = 0; j < n; ++j) {
            if (j == i) {
                continue;
            }
            double dx = s.PosX[j] - s.PosX[i];
            double dy = s.PosY[j] - s.PosY[i];
            double dz = s.PosZ[j] - s.PosZ[i];
            double ux = s.VelX[j] - s.VelX[i];
            double uy = s.VelY[j] - s.VelY[i];
            double uz = s.VelZ[j] - s.VelZ[i];
            double q = 1.0 / (((dx * dx + dy * dy) + dz * dz) + softening);
            double f = (s.Mass[j] * q) * std::sqrt(q);
            if (PairCounts(q, f)) {
                visit(i, j, PairGeometry{dx, dy, dz, ux, uy, uz, q, f});
            }
        }
    }
}

// Phase 1: force F into HalfForce and its derivative F' into SixthForceDot, undivided.
void SumForceAndDerivative() {
    IntegratorStateRecord& s = IntegratorState;
    ForEachCountingPair([&](int i, int, const PairGeometry& pair) {
        auto [dx, dy, dz, ux, uy, uz, q, f] = pair;
        double a = (3.0 * ((ux * dx + uy * dy) + uz * dz)) * q;
        s.HalfForceX[i] += f * dx;
        s.HalfForceY[i] += f * dy;
        s.HalfForceZ[i] += f * dz;
        double dotX = f * (ux - a * dx);
        double dotY = f * (uy - a * dy);
        double dotZ = f * (uz - a * dz);
        if (!TermsFinite(dotX, dotY, dotZ)) {
            return;
        }
        s.SixthForceDotX[i] += dotX;
        s.SixthForceDotY[i] += dotY;
        s.SixthForceDotZ[i] += dotZ;
    });
}

// Phase 2: F'' into Diff2 and F''' into Diff3, from the complete F and F' of phase 1.
void SumSecondAndThirdDerivatives() {
    IntegratorStateRecord& s = IntegratorState;
    ForEachCountingPair([&](int i, int j, const PairGeometry& pair) {
        auto [dx, dy, dz, ux, uy, uz, q, f] = pair;
        double alpha = ((ux * dx + uy * dy) + uz * dz) * q;
        double gx = s.HalfForceX[j] - s.HalfForceX[i];
        double gy = s.HalfForceY[j] - s.HalfForceY[i];
        double gz = s.HalfForceZ[j] - s.HalfForceZ[i];
        double hx = s.SixthForceDotX[j] - s.SixthForceDotX[i];
        double hy = s.SixthForceDotY[j] - s.SixthForceDotY[i];
        double hz = s.SixthForceDotZ[j] - s.SixthForceDotZ[i];
        double gd = (gx * dx + gy * dy) + gz * dz;
        double uu = (ux * ux + uy * uy) + uz * uz;
        double hd = (hx * dx + hy * dy) + hz * dz;
        double gu = (gx * ux + gy * uy) + gz * uz;
        double beta = (gd + uu) * q + alpha * alpha;
        double gamma = (3.0 * hd + 9.0 * gu) * q + alpha * (9.0 * beta - 12.0 * (alpha * alpha));
        double wx = ux - (3.0 * alpha) * dx;
        double wy = uy - (3.0 * alpha) * dy;
        double wz = uz - (3.0 * alpha) * dz;
        double cx = f * ((gx - (6.0 * alpha) * wx) - (3.0 * beta) * dx);
        double cy = f * ((gy - (6.0 * alpha) * wy) - (3.0 * beta) * dy);
        double cz = f * ((gz - (6.0 * alpha) * wz) - (3.0 * beta) * dz);
        double ex = f * ((hx - (9.0 * beta) * wx) - gamma * dx) - (9.0 * alpha) * cx;
        double ey = f * ((hy - (9.0 * beta) * wy) - gamma * dy) - (9.0 * alpha) * cy;
        double ez = f * ((hz - (9.0 * beta) * wz) - gamma * dz) - (9.0 * alpha) * cz;
        if (!TermsFinite(cx, cy, cz) || !TermsFinite(ex, ey, ez)) {
            return;
        }
        s.Diff2X[i] += cx;
        s.Diff2Y[i] += cy;
        s.Diff2Z[i] += cz;
        s.Diff3X[i] += ex;
        s.Diff3Y[i] += ey;
        s.Diff3Z[i] += ez;
    });
}

// One axis of the stored form, from F, F', F'', F''' held in h, sdot, d2, d3.
void StoreAxis(double& h, double& sdot, double& d1, double& d2, double& d3, double step) {
    double force = h;
    double forceDot = sdot;
    double second = d2;
    double third = d3;
    d1 = forceDot + step * ((third * step) / 6.0 - second / 2.0);
    d2 = second * 0.5 - (third * step) * 0.5;
    d3 = third / 6.0;
    h = force * 0.5;
    sdot = forceDot / 6.0;
}

// Phase 3: first step, earlier times and the stored form. A particle without a usable step keeps
// its Taylor polynomial as differences over four coinciding times (a step of 0 in the formulas),
// which describes the same cubic exactly and never divides.
void StoreFirstStepsAndDifferences() {
    IntegratorStateRecord& s = IntegratorState;
    int n = IntegratorState.ParticleCount;
    for (int i = 0; i < n; ++i) {
        double step =
            StepFromCriterion(s.HalfForceX[i], s.HalfForceY[i], s.HalfForceZ[i], s.Diff2X[i],
                              s.Diff2Y[i], s.Diff2Z[i], SimulationSettings.StepFactor);
        step = UsableStep(step, IntegratorState.CurrentTime);
        s.StepSize[i] = step;
        double interval = step == NO_STEP ? 0.0 : step;
        s.Time0[i] = IntegratorState.CurrentTime;
        s.Time1[i] = IntegratorState.CurrentTime - interval;
        s.Time2[i] = IntegratorState.CurrentTime - 2.0 * interval;
        s.Time3[i] = IntegratorState.CurrentTime - 3.0 * interval;
        StoreAxis(s.HalfForceX[i], s.SixthForceDotX[i], s.Diff1X[i], s.Diff2X[i], s.Diff3X[i],
                  interval);
        StoreAxis(s.HalfForceY[i], s.SixthForceDotY[i], s.Diff1Y[i], s.Diff2Y[i], s.Diff3Y[i],
                  interval);
        StoreAxis(s.HalfForceZ[i], s.SixthForceDotZ[i], s.Diff1Z[i], s.Diff2Z[i], s.Diff3Z[i],
                  interval);
    }
}

} // namespace

void InitialiseForcePolynomials() {
    IntegratorState.PlanarRun = false;
    ForgetKnownChoice();
    if (SimulationSettings.StopFlag != 0) {
        return;
    }
    SumForceAndDerivative();
    if (SimulationSettings.StopFlag != 0) {
        return;
    }
    SumSecondAndThirdDerivatives();
    if (SimulationSettings.StopFlag != 0) {
        return;
    }
    StoreFirstStepsAndDifferences();
    IntegratorState.PlanarRun = AllZValuesPositiveZero();
}
