// A measurement of the energy at a large N is long: Suspend (which a zoom change also uses) and
// Terminate reach the simulation thread between its rows of pairs, and a suspended measurement
// goes on to the same bits.
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/run_energy.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"
#include "tests/integrator/integrator_fixture.h"
#include "tests/support/thread_exit.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Eighteen million pairs: tens of milliseconds, against the millisecond in which the test sees
// that the measurement has begun.
constexpr int PARTICLES = 6000;

std::atomic<int> measuring{0};
std::atomic<int> finished{0};
double measured = 0.0; // written by the measuring thread before `finished`

DWORD MeasureOnce(LPVOID /*parameter*/) {
    measuring = 1;
    MeasureRunEnergy();
    measured = RunEnergy.energy;
    finished = 1;
    return 0;
}

class RunEnergySafePoint : public IntegratorTest {
  protected:
    void SetUp() override {
        IntegratorTest::SetUp();
        measuring = 0;
        finished = 0;
        IntegratorState.ParticleCount = PARTICLES;
        AllocDisplaySnapshot(PARTICLES, nullptr);
        AllocWorkingArrays(PARTICLES); // zero-filled: every pair at one place, softened
        for (int j = 0; j < PARTICLES; ++j) {
            IntegratorState.Mass[j] = 1.0 + j % 7;
        }
        ResetRunEnergy();
    }
    HANDLE StartMeasuring() {
        HANDLE thread = CreateThread(nullptr, 0, MeasureOnce, nullptr, 0, nullptr);
        EXPECT_NE(thread, nullptr);
        EXPECT_TRUE(WaitFor([] { return measuring != 0; }));
        return thread;
    }
};

} // namespace

TEST_F(RunEnergySafePoint, SuspendHoldsAMeasurementMidwayAndItResumesToTheSameBits) {
    double whole = FrameEnergy(SimulationSettings.SofteningTerm);
    HANDLE thread = StartMeasuring();
    EXPECT_EQ(SuspendThread(thread), 0u);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(RunEnergy.measurements, 0);
    EXPECT_EQ(ResumeThread(thread), 1u);
    ASSERT_TRUE(WaitFor([thread] { return Ended(thread); }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Bits(measured), Bits(whole));
    CloseHandle(thread);
}

TEST_F(RunEnergySafePoint, TerminateEndsAMeasurementMidwayWithNothingPublished) {
    HANDLE thread = StartMeasuring();
    EXPECT_EQ(TerminateThread(thread, 1), TRUE);
    EXPECT_EQ(ExitCode(thread), 1u);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(RunEnergy.measurements, 0);
    CloseHandle(thread);
}
