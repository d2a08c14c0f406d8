// Terminate during a running animation, in the whole program: the run's frame is parked in its
// draw-mode query when the command comes, and still sees the stop request, writes back and ends
// by itself, at once rather than by force after the stop's waits.
#include "integrator/run_hooks.h"
#include "shell/menu_commands.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

std::atomic<int> writeBacks{0};
void (*programWriteBack)() = nullptr;
void CountingWriteBack() {
    writeBacks.fetch_add(1);
    programWriteBack();
}

} // namespace

TEST(ProgramStop, TerminateDuringARunningAnimationLetsTheRunEndItselfAtOnce) {
    StartProgramSession();
    // A tenth of the default time step: frames follow each other without pause.
    ASSERT_TRUE(SetupWithTexts({"3", "0.05", "0.01", "0.0001", "100000", "1e+06", "10"}));
    programWriteBack = RunHooks.writeBackPositions;
    RunHooks.writeBackPositions = CountingWriteBack;
    for (int round = 0; round < 5; ++round) {
        PlaceInView(30, 40);
        PlaceInView(90, 40);
        PlaceInView(60, 80);
        int frames = FramesDrawn();
        ASSERT_TRUE(PumpMessagesUntil([frames] { return FramesDrawn() > frames + 20; }));
        int before = writeBacks;
        auto start = std::chrono::steady_clock::now();
        ChooseMenuCommand(CMD_TERMINATE);
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(300)) << "round " << round;
        EXPECT_EQ(writeBacks, before + 1) << "round " << round << ": the run ended by itself";
        ChooseMenuCommand(CMD_CREATE);
    }
    RunHooks.writeBackPositions = programWriteBack;
    EndProgramSession();
}
