// The individual time-step cycle: choice of the particle, agreement to the last bit with the plain
// reference and with a plain force loop, the corrector's fixed point, and the guarded cases.
#include "integrator/cycle/time_step_cycle.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tests/integrator/integrator_fixture.h"
#include "tests/support/force_sum.h"
#include "tests/support/reference_scheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using TimeStepCycle = IntegratorTest;

// The force on `chosen` from the snapshot positions: one branch, scalar, in index order.
void PlainForceSum(int chosen, double softening, double force[3]) {
    double g[3] = {0.0, 0.0, 0.0};
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        if (j != chosen) {
            double dx = SnapshotPosition(j, 0) - SnapshotPosition(chosen, 0);
            double dy = SnapshotPosition(j, 1) - SnapshotPosition(chosen, 1);
            double dz = SnapshotPosition(j, 2) - SnapshotPosition(chosen, 2);
            double q = 1.0 / (((dx * dx + dy * dy) + dz * dz) + softening);
            double f = (IntegratorState.Mass[j] * q) * std::sqrt(q);
            if (PairCounts(q, f)) {
                g[0] += f * dx;
                g[1] += f * dy;
                g[2] += f * dz;
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        force[k] = g[k];
    }
}

// The particle one strict < scan in index order chooses, and its next time.
int PlainSelection(double* nextTime) {
    int chosen = -1;
    double earliest = NEXT_TIME_LIMIT;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        double next = IntegratorState.Time0[j] + IntegratorState.StepSize[j];
        if (next < earliest) {
            chosen = j;
            earliest = next;
        }
    }
    *nextTime = earliest;
    return chosen;
}

bool AllFinite(const double* array, int count) {
    for (int j = 0; j < count; ++j) {
        if (!std::isfinite(array[j])) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(TimeStepCycle, EqualStepsAdvanceIndexZeroFirstThenIndexOneToTheSameTime) {
    PlaceTwoParticlesAtRest();
    PrepareRun();
    double firstStep = IntegratorState.StepSize[0];
    ASSERT_TRUE(AdvanceOneParticle());
    EXPECT_EQ(IntegratorState.CurrentParticle, 0);
    double closedFormStep = TwoParticleStartInClosedForm().step;
    EXPECT_NEAR(IntegratorState.CurrentTime, closedFormStep, 1e-12 * closedFormStep);
    EXPECT_EQ(IntegratorState.CurrentTime, firstStep);
    ASSERT_TRUE(AdvanceOneParticle());
    EXPECT_EQ(IntegratorState.CurrentParticle, 1);
    EXPECT_EQ(IntegratorState.CurrentTime, firstStep);
    EXPECT_EQ(IntegratorState.Time0[1], firstStep);
    EXPECT_EQ(IntegratorState.Time1[1], 0.0); // s = T for both
    EXPECT_EQ(IntegratorState.CycleCount, 2);
}

// The next cycle's choice as a cycle makes it: the earliest next time among the others, from the
// lanes of the pass, against the advanced particle's own.
int ChoiceAfterAdvancing(int advanced, double* time) {
    double force[3];
    double othersTime = 0.0;
    int others = PredictOthersAndSumForce(advanced, 1.0, 0.05, force, &othersTime);
    double next = IntegratorState.Time0[advanced] + IntegratorState.StepSize[advanced];
    return ChooseEarlier(others, othersTime, advanced, next, time);
}

// Ties, nan, infinite and too late next times, spread over the lanes of the scan and its tail: the
// choice is always the one of the plain scan (earliest time, lowest index among equals), both by
// the scan and as a cycle makes it for the next, whichever particle it advanced.
TEST_F(TimeStepCycle, SelectionMatchesTheSequentialScanForTiesNanAndInfinity) {
    struct Set {
        int index;
        double time0, step;
    };
    struct Case {
        const char* name;
        std::vector<Set> sets; // over a base of t0 = 1, step = 1 + j / 64 for every particle j
    } cases[] = {
        {"distinct times", {}},
        {"tie in two lanes, the later lane lower", {{18, 0.0, 0.5}, {7, 0.0, 0.5}}},
        {"tie within one lane", {{35, 0.0, 0.5}, {19, 0.0, 0.5}, {3, 0.25, 0.25}}},
        {"tie between the lanes and the tail", {{40, 0.0, 0.5}, {8, 0.25, 0.25}}},
        {"earliest in the tail", {{41, 0.0, 0.125}}},
        {"nan before and after the earliest",
         {{0, NAN, 1.0}, {1, 0.0, NAN}, {14, 0.0, 0.5}, {30, NAN, 1.0}}},
        {"minus and plus zero tie", {{17, -0.0, -0.0}, {33, 0.0, 0.0}, {2, 0.0, -0.0}}},
        {"minus infinity wins", {{26, -INFINITY, 1.0}, {10, 0.0, 0.5}}},
        {"infinite steps are never due", {{0, 0.0, NO_STEP}, {5, 0.0, NO_STEP}}},
        {"exactly at the limit", {{12, 0.0, NEXT_TIME_LIMIT}}},
    };
    PlaceScatteredParticles(42);
    PrepareRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
            IntegratorState.Time0[j] = 1.0;
            IntegratorState.StepSize[j] = 1.0 + j / 64.0;
        }
        for (const Set& set : c.sets) {
            IntegratorState.Time0[set.index] = set.time0;
            IntegratorState.StepSize[set.index] = set.step;
        }
        double ours = 0.0;
        double plain = 0.0;
        int expected = PlainSelection(&plain);
        EXPECT_EQ(SelectNextParticle(&ours), expected);
        EXPECT_EQ(Bits(ours), Bits(plain));
        for (int advanced = 0; advanced < IntegratorState.ParticleCount; ++advanced) {
            ASSERT_EQ(ChoiceAfterAdvancing(advanced, &ours), expected) << advanced;
            ASSERT_EQ(Bits(ours), Bits(plain)) << advanced;
        }
    }
    // Nothing below the limit: no particle is chosen.
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        IntegratorState.StepSize[j] = j % 2 == 0 ? NAN : NEXT_TIME_LIMIT;
    }
    double time = 0.0;
    EXPECT_EQ(SelectNextParticle(&time), -1);
    EXPECT_EQ(time, NEXT_TIME_LIMIT);
    for (int advanced = 0; advanced < IntegratorState.ParticleCount; ++advanced) {
        EXPECT_EQ(ChoiceAfterAdvancing(advanced, &time), -1) << advanced;
        EXPECT_EQ(time, NEXT_TIME_LIMIT);
    }
}

TEST_F(TimeStepCycle, RunAgreesToTheLastBitWithThePlainReference) {
    PlaceScatteredParticles(23);
    PrepareRun();
    ReferenceRun reference;
    const IntegratorStateRecord& s = IntegratorState;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        ReferenceParticle p;
        p.x = {static_cast<double>(s.PosX[j]), s.PosY[j], 0.0};
        p.v = {s.VelX[j], s.VelY[j], 0.0};
        p.m = s.Mass[j];
        p.h = p.sdot = p.d1 = p.d2 = p.d3 = p.p = {0, 0, 0};
        reference.particles.push_back(p);
    }
    reference.Initialise();
    for (int cycle = 0; cycle < 300; ++cycle) {
        ASSERT_TRUE(AdvanceOneParticle());
        int chosen = reference.Advance();
        ASSERT_EQ(IntegratorState.CurrentParticle, chosen) << "cycle " << cycle;
        ASSERT_EQ(Bits(IntegratorState.CurrentTime), Bits(reference.currentTime));
    }
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        const ReferenceParticle& r = reference.particles[j];
        EXPECT_EQ(Bits(s.PosX[j]), Bits(r.x[0])) << j;
        EXPECT_EQ(Bits(s.PosY[j]), Bits(r.x[1])) << j;
        EXPECT_EQ(Bits(s.VelX[j]), Bits(r.v[0])) << j;
        EXPECT_EQ(Bits(s.Diff3Y[j]), Bits(r.d3[1])) << j;
        EXPECT_EQ(Bits(s.SixthForceDotX[j]), Bits(r.sdot[0])) << j;
        EXPECT_EQ(Bits(s.StepSize[j]), Bits(r.dt)) << j;
        EXPECT_EQ(Bits(SnapshotPosition(j, 0)), Bits(r.p[0])) << j;
        // Planar particles stay planar to the bit.
        EXPECT_EQ(s.PosZ[j], 0.0);
        EXPECT_EQ(s.VelZ[j], 0.0);
        EXPECT_EQ(s.Diff1Z[j], 0.0);
        EXPECT_EQ(SnapshotPosition(j, 2), 0.0);
    }
}

TEST_F(TimeStepCycle, VectorForceSumIsBitIdenticalToThePlainLoop) {
    struct Case {
        int particles;
        double softening;
    } cases[] = {{37, 0.05}, {100, 0.05}, {16, 0.0}, {5, 0.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.particles);
        SimulationSettings.SofteningTerm = c.softening;
        PlaceScatteredParticles(c.particles);
        PlaceParticle(100, 80, 1, 1, 1e6); // on top of the first placed: coincident
        PrepareRun();
        for (int cycle = 0; cycle < 3; ++cycle) {
            AdvanceOneParticle();
        }
        for (int i = 0; i < IntegratorState.ParticleCount; ++i) {
            double ours[3];
            double plain[3];
            SumForceOnParticle(i, c.softening, ours);
            PlainForceSum(i, c.softening, plain);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(Bits(ours[k]), Bits(plain[k])) << "particle " << i << " axis " << k;
            }
        }
        // The cycle's own pass, which predicts as it sums, gives the same force.
        double time = 0.0;
        int chosen = SelectNextParticle(&time);
        ASSERT_GE(chosen, 0);
        PredictChosenParticle(chosen, time);
        double fused[3];
        double plain[3];
        double othersTime;
        PredictOthersAndSumForce(chosen, time, c.softening, fused, &othersTime);
        PlainForceSum(chosen, c.softening, plain);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Bits(fused[k]), Bits(plain[k]));
        }
        FreeWorkingArrays();
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}

// With the new force equal to the force polynomial's value at the new time, the fourth
// difference is 0: position and velocity keep their predictions and the new differences
// describe the same cubic. Small integers keep every step of the arithmetic exact.
TEST_F(TimeStepCycle, ForceOnThePolynomialLeavesThePredictionUncorrected) {
    PlaceParticle(0, 0, 0, 0, 1.0);
    PrepareRun();
    IntegratorStateRecord& s = IntegratorState;
    s.Time0[0] = 0.0;
    s.Time1[0] = -1.0;
    s.Time2[0] = -2.0;
    s.Time3[0] = -3.0;
    s.HalfForceX[0] = 1.0; // F(0) = 2
    s.Diff1X[0] = 3.0;
    s.Diff2X[0] = 4.0;
    s.Diff3X[0] = 2.0;
    s.VelX[0] = 5.0;
    s.PosX[0] = 7.0;
    double time = 1.0;
    // F(1) = F0 + D1 + 2 D2 + 6 D3 over the nodes 0, -1, -2.
    double polynomial = 2.0 + 3.0 + 2.0 * 4.0 + 6.0 * 2.0;
    PredictChosenParticle(0, time);
    double predictedX = SnapshotPosition(0, 0);
    double predictedV = s.VelX[0];
    double force[3] = {polynomial, 0.0, 0.0};
    CorrectParticle(0, time, force);
    EXPECT_EQ(s.PosX[0], predictedX);
    EXPECT_EQ(s.VelX[0], predictedV);
    EXPECT_EQ(s.Time0[0], 1.0);
    EXPECT_EQ(s.Time3[0], -2.0);
    // The old cubic at tau = 2 from the old time: F0 + 2 D1 + 2*3 D2 + 2*3*4 D3 = 2 + 6 + 24 + 48.
    // The new Newton form at u = 1 from the new time (nodes 1, 0, -1):
    double u = 1.0;
    double newForm = 2.0 * s.HalfForceX[0] + s.Diff1X[0] * u + s.Diff2X[0] * u * (u + 1.0) +
                     s.Diff3X[0] * u * (u + 1.0) * (u + 2.0);
    EXPECT_EQ(newForm, 80.0);
    EXPECT_EQ(s.Diff3X[0], 2.0);
}

TEST_F(TimeStepCycle, NothingDueDriftsToTheOutputTimeOrEndsTheRun) {
    PlaceParticle(10, 20, 3, -4, 1e6); // a lone particle has no step
    PrepareRun();
    ASSERT_EQ(IntegratorState.StepSize[0], NO_STEP);
    IntegratorState.OutputTime = 0.25;
    EXPECT_TRUE(AdvanceOneParticle());
    EXPECT_EQ(IntegratorState.CurrentTime, 0.25);
    EXPECT_EQ(IntegratorState.CycleCount, 0);
    EXPECT_EQ(IntegratorState.Time0[0], 0.0); // nothing advanced
    IntegratorState.OutputTime = INFINITY;
    EXPECT_FALSE(AdvanceOneParticle());
    IntegratorState.OutputTime = NAN;
    EXPECT_FALSE(AdvanceOneParticle());
    EXPECT_EQ(IntegratorState.CurrentTime, 0.25);
}

TEST_F(TimeStepCycle, NoParticlesEndTheRun) {
    SimulationSettings.ParticleTarget = 0;
    PrepareRun();
    IntegratorState.OutputTime = 0.001;
    EXPECT_FALSE(AdvanceOneParticle());
}

TEST_F(TimeStepCycle, StepsThatCannotMoveTimeOnAreNoSteps) {
    struct Case {
        double step, time;
        bool usable;
    } cases[] = {
        {0.05, 0.0, true},  {0.0, 0.0, false},      {-0.1, 0.0, false},
        {NAN, 0.0, false},  {INFINITY, 0.0, false}, {1e-12, 1e5, false},
        {1e-10, 1e5, true}, {5e-324, 0.0, true},    {1e308, 1e308, false},
    };
    for (const Case& c : cases) {
        double result = UsableStep(c.step, c.time);
        if (c.usable) {
            EXPECT_EQ(result, c.step) << c.step << " at " << c.time;
        } else {
            EXPECT_EQ(result, NO_STEP) << c.step << " at " << c.time;
        }
    }
}

TEST_F(TimeStepCycle, CoincidentPairWithoutSofteningDoesNotPoisonTheOthers) {
    SimulationSettings.SofteningTerm = 0.0;
    PlaceScatteredParticles(6);
    PlaceParticle(150, 150, 0, 0, 1e6);
    PlaceParticle(150, 150, 0, 0, 1e6);
    PrepareRun();
    for (int cycle = 0; cycle < 200 && AdvanceOneParticle(); ++cycle) {
    }
    const IntegratorStateRecord& s = IntegratorState;
    EXPECT_TRUE(AllFinite(s.PosX, IntegratorState.ParticleCount));
    EXPECT_TRUE(AllFinite(s.VelY, IntegratorState.ParticleCount));
    EXPECT_TRUE(AllFinite(s.Diff3X, IntegratorState.ParticleCount));
    EXPECT_TRUE(AllFinite(DisplaySnapshot.x, IntegratorState.ParticleCount));
    EXPECT_GT(IntegratorState.CurrentTime, 0.0);
}

TEST_F(TimeStepCycle, StopFlagEndsTheCycleBeforeAnythingMoves) {
    PlaceTwoParticlesAtRest();
    PrepareRun();
    SimulationSettings.StopFlag = 1;
    EXPECT_FALSE(AdvanceOneParticle());
    EXPECT_EQ(IntegratorState.CurrentTime, 0.0);
    EXPECT_EQ(IntegratorState.Time0[0], 0.0);
    EXPECT_EQ(IntegratorState.CycleCount, 0);
}
