/*
 * Checks the priority steps first as plain values, level by level and without a thread, then as
 * they act on a real worker thread and on the calling thread, which stands for the interface. The
 * worker only sleeps until `finish` is set, so its priority can be read after every step.
 */
#include "shell/priority_steps.h"

#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(PrioritySteps, StepsFollowTheirTables) {
    struct Case {
        int level;
        bool up, changes;
        int simulation, interface;
        bool interfaceFirst;
    } cases[] = {
        {-2, true, true, -1, 1, false},   {-1, true, true, 0, 1, false},
        {0, true, true, 1, 1, false},     {1, true, true, 2, 2, true},
        {2, true, false, 2, 0, false},    {7, true, false, 7, 0, false},
        {2, false, true, 1, 1, false},    {1, false, true, 0, 1, false},
        {0, false, true, -1, 1, false},   {-1, false, true, -2, 1, false},
        {-2, false, false, -2, 0, false}, {-9, false, false, -9, 0, false},
    };
    for (const Case& c : cases) {
        PriorityStep step = c.up ? PriorityStepUp(c.level) : PriorityStepDown(c.level);
        EXPECT_EQ(step.changes, c.changes) << c.level << (c.up ? " up" : " down");
        EXPECT_EQ(step.simulationLevel, c.simulation) << c.level << (c.up ? " up" : " down");
        // Where nothing changes, only the simulation level counts: 7 up stays 7 and -9 down stays
        // -9, and the zeros in the interface column are fillers that are not compared.
        if (c.changes) {
            EXPECT_EQ(step.interfaceLevel, c.interface) << c.level;
            EXPECT_EQ(step.interfaceFirst, c.interfaceFirst) << c.level;
        }
    }
}

namespace {
std::atomic<bool> finish{false};
DWORD WaitForFinish(LPVOID) {
    while (!finish.load()) {
        Sleep(1);
    }
    return 0;
}
} // namespace

TEST(PrioritySteps, BothThreadsMoveTogetherOnARealThread) {
    HANDLE thread = CreateThread(nullptr, 0, WaitForFinish, nullptr, 0, nullptr);
    int interfaceBefore = GetThreadPriority(GetCurrentThread());
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    // The worker starts at -1 and the caller at 1. Three increases take the worker to 0, 1 and 2,
    // and the caller follows to 2 with the last of them; the fourth finds the top level and
    // changes neither.
    const int expectedSimulation[] = {0, 1, 2, 2};
    const int expectedInterface[] = {1, 1, 2, 2};
    for (int k = 0; k < 4; ++k) {
        IncreaseSimulationPriority(thread);
        EXPECT_EQ(GetThreadPriority(thread), expectedSimulation[k]) << "increase " << k + 1;
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), expectedInterface[k]);
    }
    DecreaseSimulationPriority(thread);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
    finish = true;
    TerminateThread(thread, 0);
    CloseHandle(thread);
    // The calling thread outlives this test, so it gets back the priority it had before.
    SetThreadPriority(GetCurrentThread(), interfaceBefore);
}
