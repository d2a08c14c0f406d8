// The output schedule: which frames are drawn at which output times, how a run ends, and the
// prediction to the output time.
#include "integrator/output_schedule.h"

#include "integrator/cycle/time_step_cycle.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/run_hooks.h"
#include "integrator/run_start.h"
#include "integrator/simulation_thread.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tests/integrator/integrator_fixture.h"
#include "tests/support/reference_scheme.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

struct Frame {
    double time;
    long long cyclesBefore;
    bool predicted;
    double x0, y0;
};

// What the recording frame hook saw; the hook stops the run after `stopAfter` frames.
std::vector<Frame> frames;
int stopAfter = 0;
int writeBacks = 0;

void RecordFrame() {
    bool predicted = PredictFrame();
    bool any = IntegratorState.ParticleCount > 0; // an empty run has no particle 0 to look at
    frames.push_back({IntegratorState.OutputTime, IntegratorState.CycleCount, predicted,
                      any ? SnapshotPosition(0, 0) : 0.0, any ? SnapshotPosition(0, 1) : 0.0});
    if (static_cast<int>(frames.size()) == stopAfter) {
        SimulationSettings.StopFlag = 1; // while the frame is drawn
    }
}

void CountWriteBack() {
    ++writeBacks;
}

class OutputSchedule : public IntegratorTest {
  protected:
    void SetUp() override {
        IntegratorTest::SetUp();
        frames.clear();
        stopAfter = 0;
        writeBacks = 0;
        RunHooks.drawFrame = RecordFrame;
        RunHooks.writeBackPositions = CountWriteBack;
    }
    // The two particles at rest, and a run that waits for both.
    void PlaceTwoParticlesForARun() {
        PlaceTwoParticlesAtRest();
        SimulationSettings.ParticleTarget = 2;
    }
};

} // namespace

TEST_F(OutputSchedule, FirstCycleIsFollowedByFiftyFramesBeforeTheSecond) {
    PlaceTwoParticlesForARun();
    stopAfter = 53;
    RunIntegration();
    ASSERT_EQ(frames.size(), 53u);
    EXPECT_EQ(frames[0].time, 0.0);
    EXPECT_EQ(frames[0].cyclesBefore, 0);
    EXPECT_EQ(frames[0].x0, 200.0); // placed position, exactly
    EXPECT_EQ(frames[0].y0, 100.0);
    double expected = 0.0;
    for (int k = 1; k <= 50; ++k) {
        expected = expected + 0.001; // repeated addition, not k * 0.001
        EXPECT_EQ(frames[k].time, expected) << k;
        EXPECT_EQ(frames[k].cyclesBefore, 1) << k;
    }
    EXPECT_EQ(frames[51].cyclesBefore, 3); // the second cycle of the pair, then the third
    EXPECT_LT(frames[50].x0, 200.0);       // pulled towards the other particle
    EXPECT_EQ(writeBacks, 1);
}

TEST_F(OutputSchedule, DurationAndIntervalDecideTheFramesAndTheEnd) {
    struct Case {
        const char* name;
        double duration;
        double interval;
        int stopAfter;
        size_t frames;
        long long cycles;
    } cases[] = {
        {"duration below 0: the first frame only", -1.0, 0.001, 0, 1, 0},
        {"duration 0: the first frame after the first cycle", 0.0, 0.001, 0, 2, 1},
        {"interval 0: frame 0 over and over until stopped", 100.0, 0.0, 20, 20, 0},
        {"negative interval: earlier and earlier frames", 100.0, -0.5, 5, 5, 0},
        {"stop requested during a frame: that frame is the last", 100.0, 0.001, 7, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreDefaultSettings();
        frames.clear();
        writeBacks = 0;
        PlaceTwoParticlesForARun();
        SimulationSettings.Duration = c.duration;
        SimulationSettings.OutputInterval = c.interval;
        stopAfter = c.stopAfter;
        RunIntegration();
        EXPECT_EQ(frames.size(), c.frames);
        EXPECT_EQ(IntegratorState.CycleCount, c.cycles);
        EXPECT_EQ(writeBacks, 1);
        for (const Frame& f : frames) {
            EXPECT_TRUE(f.predicted);
        }
        if (c.interval < 0.0) {
            EXPECT_EQ(frames.back().time, -2.0);
        }
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}

// What a whole run drew, frame by frame, and the particles it loaded.
std::vector<std::vector<double>> drawnFrames;
ReferenceRun loaded;

void CopyDrawnFrame() {
    PredictFrame();
    std::vector<double> positions;
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            positions.push_back(SnapshotPosition(j, axis));
        }
    }
    drawnFrames.push_back(positions);
}

// Lifts the loaded particles out of the plane z = 0, for runs through the passes' general path.
bool liftOutOfPlane = false;

void KeepLoadedParticles() {
    const IntegratorStateRecord& s = IntegratorState;
    loaded.particles.clear();
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        if (liftOutOfPlane) {
            s.PosZ[j] = 7.0 * (j % 4) - 10.5;
            s.VelZ[j] = 1.5 * (j % 3) - 1.5;
        }
        ReferenceParticle p;
        p.x = {s.PosX[j], s.PosY[j], s.PosZ[j]};
        p.v = {s.VelX[j], s.VelY[j], s.VelZ[j]};
        p.h = p.sdot = p.d1 = p.d2 = p.d3 = p.p = {0, 0, 0};
        p.m = s.Mass[j];
        loaded.particles.push_back(p);
    }
}

// Sizes around the force passes' blocks of 16 and the pieces of 8, 4, 2 and 1 of a short block,
// and around the selection's 16 lanes; in the plane, where the passes leave z out, and out of it.
TEST_F(OutputSchedule, EveryFrameOfRunsOfManySizesHasThePlainReferencesBits) {
    for (int run = 0; run < 18; ++run) {
        int n = std::vector<int>{2, 3, 9, 10, 15, 16, 17, 31, 40}[run % 9];
        liftOutOfPlane = run >= 9;
        SCOPED_TRACE(testing::Message()
                     << n << (liftOutOfPlane ? " particles in space" : " particles in the plane"));
        RestoreDefaultSettings();
        drawnFrames.clear();
        PlaceScatteredParticles(n);
        SimulationSettings.ParticleTarget = n;
        SimulationSettings.Duration = 0.05;
        RunHooks.drawFrame = CopyDrawnFrame;
        RunHooks.particlesLoaded = KeepLoadedParticles;
        RunIntegration();
        ReferenceRun reference = loaded;
        reference.Initialise();
        std::vector<double> expected;
        double outputTime = 0.0;
        size_t frame = 0;
        long long cycles = 0;
        for (;; ++frame) {
            reference.PredictFrame(outputTime, expected);
            ASSERT_LT(frame, drawnFrames.size());
            for (size_t k = 0; k < expected.size(); ++k) {
                ASSERT_EQ(Bits(drawnFrames[frame][k]), Bits(expected[k]))
                    << "frame " << frame << ", particle " << k / 3 << ", axis " << k % 3;
            }
            if (SimulationSettings.Duration < reference.currentTime) {
                break;
            }
            outputTime = outputTime + SimulationSettings.OutputInterval;
            while (!(outputTime <= reference.currentTime)) {
                reference.Advance();
                ++cycles;
            }
        }
        EXPECT_EQ(drawnFrames.size(), frame + 1);
        EXPECT_EQ(IntegratorState.CycleCount, cycles);
        EXPECT_GT(cycles, 2 * n); // every particle advanced more than once
        EXPECT_EQ(IntegratorState.PlanarRun, !liftOutOfPlane);
        FreeDisplaySnapshot();
        FreeParticleList();
    }
    liftOutOfPlane = false;
}

// A frame at an infinite output time leaves z values that are not numbers in the snapshot. The
// passes then take the general path again, whose predictions put +0 back, as the view and the
// run's end expect.
TEST_F(OutputSchedule, FrameThatLeavesTheSnapshotOutOfThePlaneEndsThePlanarPasses) {
    PlaceScatteredParticles(5);
    PrepareRun();
    ASSERT_TRUE(IntegratorState.PlanarRun);
    IntegratorState.OutputTime = -INFINITY;
    ASSERT_TRUE(PredictFrame());
    EXPECT_TRUE(std::isnan(SnapshotPosition(0, 2)));
    EXPECT_FALSE(IntegratorState.PlanarRun);
    ASSERT_TRUE(AdvanceOneParticle());
    EXPECT_EQ(Bits(IntegratorState.NewForce[2]), Bits(0.0));
    for (int j = 0; j < IntegratorState.ParticleCount; ++j) {
        EXPECT_EQ(Bits(SnapshotPosition(j, 2)), Bits(0.0)) << j;
    }
}

TEST_F(OutputSchedule, LoneParticleDriftsAlongAStraightLineUntilTheDurationHasPassed) {
    PlaceParticle(40, 60, 30, -40, 1e6);
    SimulationSettings.ParticleTarget = 1;
    SimulationSettings.Duration = 0.0105;
    RunIntegration();
    ASSERT_EQ(frames.size(), 12u); // 0 to 0.011, the first after CurrentTime passed 0.0105
    for (const Frame& f : frames) {
        EXPECT_EQ(f.x0, 30.0 * f.time + 40.0);
        EXPECT_EQ(f.y0, -40.0 * f.time + 60.0);
    }
    EXPECT_EQ(IntegratorState.CycleCount, 0);
    EXPECT_EQ(IntegratorState.CurrentTime, frames.back().time);
}

TEST_F(OutputSchedule, FrameThatFindsStopFlagSetPredictsNothing) {
    PlaceTwoParticlesForARun();
    SimulationSettings.StopFlag = 1;
    RunIntegration();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(frames[0].predicted);
    EXPECT_EQ(SnapshotPosition(0, 0), 0.0); // never predicted
    EXPECT_EQ(writeBacks, 1);
}

TEST_F(OutputSchedule, NoParticlesDrawTheFirstFrameAndEnd) {
    SimulationSettings.ParticleTarget = 0;
    RunIntegration();
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(writeBacks, 1);
    EXPECT_EQ(SimulationSettings.SnapshotValid, 1);
}

TEST_F(OutputSchedule, NanIntervalWithNothingDueEndsAfterTheFirstFrame) {
    PlaceParticle(40, 60, 30, -40, 1e6);
    SimulationSettings.ParticleTarget = 1;
    SimulationSettings.OutputInterval = NAN;
    RunIntegration();
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(writeBacks, 1);
}

TEST_F(OutputSchedule, PredictionToTheOutputTimeRunsBackwardsForParticlesAhead) {
    PlaceTwoParticlesForARun();
    PrepareRun();
    ASSERT_TRUE(AdvanceOneParticle()); // particle 0 now at t0 = its first step
    IntegratorState.OutputTime = 0.0;
    PredictToOutputTime(0);
    // Back along its corrected polynomial to its start: the particle moved 0.125 px in that
    // step, and the correction changes the polynomial by about 1e-7 px of that.
    EXPECT_LT(SnapshotPosition(0, 0), 200.0);
    EXPECT_NEAR(SnapshotPosition(0, 0), 200.0, 1e-6);
    EXPECT_EQ(SnapshotPosition(0, 2), 0.0);
}

namespace {
int cyclesSeen = 0;
void CountCycle() {
    ++cyclesSeen;
}
} // namespace

// A bounded schedule stops before the frame or the cycle past its limit, calls its check after
// every cycle, and tells a stop at a limit from an end by itself.
TEST_F(OutputSchedule, LimitsStopTheScheduleBeforeTheFrameOrCyclePastThem) {
    struct Case {
        long long frameLimit;
        long long cycleLimit;
        double duration;
        ScheduleEnd ended;
        std::size_t frames;
        long long cycles;
    };
    const Case cases[] = {
        {3, LLONG_MAX, 1e9, ScheduleEnd::AT_LIMIT, 3, 1},
        {LLONG_MAX, 2, 1e9, ScheduleEnd::AT_LIMIT, 0, 2},
        {LLONG_MAX, LLONG_MAX, -1.0, ScheduleEnd::BY_ITSELF, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameLimit);
        SettingsTest::SetUp();
        frames.clear();
        cyclesSeen = 0;
        SimulationSettings.Duration = c.duration;
        PlaceTwoParticlesAtRest();
        PrepareRun();
        ScheduleEnd ended = RunOutputSchedule({c.frameLimit, c.cycleLimit, CountCycle});
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(IntegratorState.CycleCount, c.cycles);
        EXPECT_EQ(cyclesSeen, c.cycles);
        if (c.frames != 0) {
            EXPECT_EQ(frames.size(), c.frames);
        } else {
            // Stopped among the cycles after the last frame, before the one past the limit.
            ASSERT_FALSE(frames.empty());
            EXPECT_LT(frames.back().cyclesBefore, c.cycles);
        }
        EndRun();
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}
