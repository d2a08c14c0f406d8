// Force polynomial initialisation: two particles at rest against the closed form, agreement to
// the last bit with the plain reference, and the cases without a usable step or pull.
#include "integrator/force_polynomials.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tests/integrator/integrator_fixture.h"
#include "tests/support/reference_scheme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ForcePolynomials = IntegratorTest;

ReferenceRun ReferenceOfLoadedParticles() {
    ReferenceRun run;
    const IntegratorStateRecord& s = IntegratorState;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        ReferenceParticle p;
        p.x = {s.PosX[j], s.PosY[j], s.PosZ[j]};
        p.v = {s.VelX[j], s.VelY[j], s.VelZ[j]};
        p.m = s.Mass[j];
        p.h = p.sdot = p.d1 = p.d2 = p.d3 = p.p = {0, 0, 0};
        run.particles.push_back(p);
    }
    run.softening = SimulationSettings.SofteningTerm;
    run.stepFactor = SimulationSettings.StepFactor;
    return run;
}

} // namespace

TEST_F(ForcePolynomials, TwoEqualParticlesAtRestMatchTheClosedForm) {
    PlaceTwoParticlesAtRest();
    PrepareRun();
    const IntegratorStateRecord& s = IntegratorState;
    TwoParticleStart start = TwoParticleStartInClosedForm();
    // Particle 0 is pulled towards particle 1, in -x. The closed form takes other roundings than
    // the sums, so the two agree to a few units in the last place.
    EXPECT_NEAR(2.0 * s.HalfForceX[0], start.force, 1e-12 * std::fabs(start.force));
    double secondDerivative = 2.0 * s.Diff2X[0];
    EXPECT_NEAR(secondDerivative, start.second, 1e-12 * std::fabs(start.second));
    EXPECT_NEAR(s.StepSize[0], start.step, 1e-12 * start.step);
    EXPECT_EQ(s.SixthForceDotX[0], 0.0);
    EXPECT_EQ(s.Diff3X[0], 0.0);
    EXPECT_EQ(s.Diff1X[0], -(s.StepSize[0] * s.Diff2X[0])); // D1 = -F'' dt / 2
    EXPECT_EQ(s.Time1[0], -s.StepSize[0]);
    EXPECT_EQ(s.Time3[0], -3.0 * s.StepSize[0]);
    // The mirror image, to the bit.
    EXPECT_EQ(s.HalfForceX[1], -s.HalfForceX[0]);
    EXPECT_EQ(s.Diff2X[1], -s.Diff2X[0]);
    EXPECT_EQ(s.StepSize[1], s.StepSize[0]);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(s.HalfForceY[j], 0.0);
        EXPECT_EQ(s.Diff2Y[j], 0.0);
    }
}

TEST_F(ForcePolynomials, AgreesToTheLastBitWithThePlainReference) {
    PlaceScatteredParticles(9);
    PrepareRun();
    ReferenceRun reference = ReferenceOfLoadedParticles();
    reference.Initialise();
    const IntegratorStateRecord& s = IntegratorState;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        const ReferenceParticle& r = reference.particles[j];
        const double* ours[][3] = {{s.HalfForceX, s.HalfForceY, s.HalfForceZ},
                                   {s.SixthForceDotX, s.SixthForceDotY, s.SixthForceDotZ},
                                   {s.Diff1X, s.Diff1Y, s.Diff1Z},
                                   {s.Diff2X, s.Diff2Y, s.Diff2Z},
                                   {s.Diff3X, s.Diff3Y, s.Diff3Z}};
        const std::array<double, 3>* theirs[] = {&r.h, &r.sdot, &r.d1, &r.d2, &r.d3};
        for (int q = 0; q < 5; ++q) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(Bits(ours[q][k][j]), Bits((*theirs[q])[k]))
                    << "particle " << j << " quantity " << q << " axis " << k;
            }
        }
        EXPECT_EQ(Bits(s.StepSize[j]), Bits(r.dt));
        EXPECT_EQ(Bits(s.Time3[j]), Bits(r.t3));
        // Placed particles are planar: every z term is exactly 0.
        EXPECT_EQ(s.HalfForceZ[j], 0.0);
        EXPECT_EQ(s.Diff3Z[j], 0.0);
    }
}

TEST_F(ForcePolynomials, CoincidentPairWithSofteningAddsOnlyToTheDerivative) {
    SimulationSettings.SofteningTerm = 0.25;
    PlaceParticle(50, 50, 0, 0, 2e6);
    PlaceParticle(50, 50, 4, -2, 1e6); // index 0, moving relative to index 1
    PrepareRun();
    const IntegratorStateRecord& s = IntegratorState;
    EXPECT_EQ(s.HalfForceX[0], 0.0);
    EXPECT_EQ(s.HalfForceY[0], 0.0);
    // F' = m u / eps^(3/2) = 2e6 (-4, 2) / 0.125, stored as F' / 6.
    EXPECT_DOUBLE_EQ(6.0 * s.SixthForceDotX[0], -6.4e7);
    EXPECT_DOUBLE_EQ(6.0 * s.SixthForceDotY[0], 3.2e7);
}

// Cases without a usable step or without a finite pull: every value stays a number, the step is
// NO_STEP, and the differences describe the Taylor polynomial over four coinciding times.
TEST_F(ForcePolynomials, ParticlesWithoutAUsableStepKeepTheirTaylorPolynomial) {
    struct Case {
        const char* name;
        int particles;
        double softening;
        double stepFactor;
    } cases[] = {
        {"lone particle", 1, 0.05, 0.01},        {"step factor 0", 3, 0.05, 0.0},
        {"negative step factor", 3, 0.05, -1.0}, {"nan step factor", 3, 0.05, NAN},
        {"nan softening", 3, NAN, 0.01},         {"infinite softening", 3, INFINITY, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationSettings.SofteningTerm = c.softening;
        SimulationSettings.StepFactor = c.stepFactor;
        for (int k = 0; k < c.particles; ++k) {
            PlaceParticle(static_cast<std::int16_t>(100 + 40 * k),
                          static_cast<std::int16_t>(90 + 7 * k * k), 5.0 * k, -3.0, 1e6);
        }
        PrepareRun();
        const IntegratorStateRecord& s = IntegratorState;
        for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
            EXPECT_EQ(s.StepSize[j], NO_STEP);
            EXPECT_EQ(s.Time1[j], 0.0);
            EXPECT_EQ(s.Time3[j], 0.0);
            EXPECT_TRUE(std::isfinite(s.HalfForceX[j]) && std::isfinite(s.Diff1X[j]) &&
                        std::isfinite(s.Diff2X[j]) && std::isfinite(s.Diff3X[j]));
        }
        FreeWorkingArrays();
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}

TEST_F(ForcePolynomials, CoincidentPairWithoutSofteningLeavesOnlyItsOwnPullOut) {
    SimulationSettings.SofteningTerm = 0.0;
    PlaceParticle(300, 100, 0, 0, 1e6);
    PlaceParticle(100, 100, 0, 0, 1e6);
    PlaceParticle(100, 100, 1, 0, 1e6); // index 0 and 1 at one place
    PrepareRun();
    const IntegratorStateRecord& s = IntegratorState;
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(std::isfinite(s.HalfForceX[j]) && std::isfinite(s.SixthForceDotX[j]) &&
                    std::isfinite(s.Diff2X[j]) && std::isfinite(s.Diff3X[j]))
            << j;
    }
    // The far particle feels both, each at distance 200: 2 x 1e6 / 200^2.
    EXPECT_DOUBLE_EQ(2.0 * s.HalfForceX[2], -50.0);
    // Each of the pair feels only the far one.
    EXPECT_DOUBLE_EQ(2.0 * s.HalfForceX[0], 25.0);
}

// A particle launched without bound (a huge Speed Scale Factor times a drawn vector): infinite,
// nan, or so fast that its products with a distance overflow. Its pairs add nothing to any
// derivative: the others' polynomials stay numbers, and their pull is what it is with that
// particle at rest.
TEST_F(ForcePolynomials, ParticleLaunchedWithoutBoundLeavesTheOthersPolynomialsNumbers) {
    const double speeds[] = {INFINITY, -INFINITY, NAN, 1e307};
    for (double speed : speeds) {
        SCOPED_TRACE(speed);
        double expectedForce[3];
        for (int run = 0; run < 2; ++run) {
            PlaceParticle(100, 80, 0, 0, 1e6);
            PlaceParticle(160, 95, 2, -1, 2e6);
            PlaceParticle(130, 140, -3, 0, 1e6);
            PlaceParticle(120, 100, run == 0 ? 0.0 : speed, run == 0 ? 0.0 : 1.0, 1e6); // index 0
            PrepareRun();
            const IntegratorStateRecord& s = IntegratorState;
            for (int j = 1; j < 4; ++j) {
                const double* values[] = {
                    s.HalfForceX, s.HalfForceY, s.SixthForceDotX, s.SixthForceDotY, s.Diff1X,
                    s.Diff1Y,     s.Diff2X,     s.Diff2Y,         s.Diff3X,         s.Diff3Y};
                for (const double* v : values) {
                    EXPECT_TRUE(std::isfinite(v[j])) << j;
                }
                EXPECT_TRUE(s.HalfForceZ[j] == 0.0 && s.SixthForceDotZ[j] == 0.0 &&
                            s.Diff2Z[j] == 0.0 && s.Diff3Z[j] == 0.0);
                if (run == 0) {
                    expectedForce[j - 1] = s.HalfForceX[j];
                } else {
                    EXPECT_EQ(s.HalfForceX[j], expectedForce[j - 1]) << "the pull is the same";
                }
            }
            FreeWorkingArrays();
            FreeDisplaySnapshot();
            FreeParticleList();
        }
    }
}

TEST_F(ForcePolynomials, StopFlagBeforehandComputesNothing) {
    PlaceTwoParticlesAtRest();
    SimulationSettings.StopFlag = 1;
    PrepareRun();
    const IntegratorStateRecord& s = IntegratorState;
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(s.HalfForceX[j], 0.0);
        EXPECT_EQ(s.StepSize[j], 0.0);
    }
}
