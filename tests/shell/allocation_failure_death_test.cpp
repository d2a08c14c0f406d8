// A block that cannot be had, in the whole program: the fatal message on standard error and in a
// message box, then the fatal exit status; from the interface thread (a placement) and from
// the simulation thread (a run's start). Each failure is aimed at one thread's allocation, so it
// falls on the intended block whatever the other thread does meanwhile.
#include "integrator/run_hooks.h"
#include "model/particle_list.h"
#include "platform/fatal_exit.h"
#include "platform/fault_injection.h"
#include "platform/message_loop.h"
#include "platform/threads.h"
#include "shell/menu_commands.h"
#include "shell/thread_control.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::AllOf;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// One particle placed; the record of the second cannot be had.
void FailTheSecondPlacement() {
    StartProgramSession();
    PlaceInView(30, 40);
    PlatformFailGlobalAllocOfThread(GetCurrentThreadId(), 0);
    PressEnterInNextBox();
    PlaceInView(70, 40);
}

// Two particles make a run; its six display arrays are had, its first working array is not. The
// simulation thread allocates nothing while it waits, so it is armed then.
void FailTheRunStart() {
    StartProgramSession();
    SetupWithTexts({"2", "0.05", "0.01", "0.001", "100000", "1e+06", "10"});
    PlaceInView(30, 40);
    PlatformFailGlobalAllocOfThread(SimulationThreadId, 6);
    PressEnterInNextBox();
    PlaceInView(70, 40);
    PumpMessagesUntil([] { return false; }, 60000);
}

// The run asks the program to stop (Terminate or Exit) between its display arrays; once the
// interface thread is in the stop's waits, the run's next block cannot be had.
int stopCommand = 0;
void StopThenFailTheNextBlock() {
    PostMessageA(ProgramMainWindow(), WM_COMMAND, static_cast<WPARAM>(stopCommand), 0);
    Sleep(300);
    PlatformFailGlobalAllocOfThread(GetCurrentThreadId(), 0);
}

void FailTheRunStartDuringAStop(int command) {
    StartProgramSession();
    SetupWithTexts({"2", "0.05", "0.01", "0.001", "100000", "1e+06", "10"});
    PlaceInView(30, 40);
    stopCommand = command;
    RunHooks.focusMainWindow = StopThenFailTheNextBlock;
    PressEnterInNextBox();
    PlaceInView(70, 40);
    PumpMessagesUntil([] { return false; }, 60000);
}

} // namespace

TEST(AllocationFailureDeathTest, PlacementOnTheInterfaceThreadEndsTheProgram) {
    std::string message = "Attempted to allocate a block of size " +
                          std::to_string(sizeof(ParticleRecord)) + ":\nAllocCount=1\n";
    EXPECT_EXIT(FailTheSecondPlacement(), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                AllOf(HasSubstr(message), HasSubstr(MESSAGE_BOX_ANSWERED)));
}

TEST(AllocationFailureDeathTest, RunStartOnTheSimulationThreadEndsTheProgram) {
    // Two doubles asked for, with two records and the six display arrays held.
    std::string message = "Attempted to allocate a block of size 16:\nAllocCount=8\n";
    EXPECT_EXIT(FailTheRunStart(), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                AllOf(HasSubstr(message), HasSubstr(MESSAGE_BOX_ANSWERED)));
}

TEST(AllocationFailureDeathTest, RunStartFailingWhileTheProgramStopsStillShowsTheMessage) {
    // The x positions asked for, with two records and the three picture arrays held.
    std::string message = "Attempted to allocate a block of size 16:\nAllocCount=5\n";
    for (int command : {CMD_TERMINATE, CMD_EXIT}) {
        EXPECT_EXIT(FailTheRunStartDuringAStop(command), ExitedWithCode(FATAL_APP_EXIT_STATUS),
                    AllOf(HasSubstr(message), HasSubstr(MESSAGE_BOX_ANSWERED)))
            << "command " << command;
    }
}
