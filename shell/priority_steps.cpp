/*
 * Moves the simulation thread one priority level and sets the interface thread's level to suit.
 * The two step functions only work out a plan from the current level; ApplyStep carries it out. It
 * must run on the interface thread, which GetCurrentThread stands for here.
 */
#include "shell/priority_steps.h"

#include "platform/threads.h"

PriorityStep PriorityStepUp(int level) {
    switch (level) {
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
        return {true, level + 1, THREAD_PRIORITY_ABOVE_NORMAL, false};
    case THREAD_PRIORITY_ABOVE_NORMAL:
        // The interface thread rises first, so the simulation thread does not outrank it in
        // between. On the way down from highest the simulation thread falls first for the same
        // reason.
        return {true, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_HIGHEST, true};
    // Highest ends here, and so does the error value of a failed GetThreadPriority: nothing is
    // changed.
    default:
        return {false, level, 0, false};
    }
}

PriorityStep PriorityStepDown(int level) {
    switch (level) {
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_BELOW_NORMAL:
        return {true, level - 1, THREAD_PRIORITY_ABOVE_NORMAL, false};
    default:
        return {false, level, 0, false};
    }
}

namespace {
void ApplyStep(HANDLE simulationThread, const PriorityStep& step) {
    if (!step.changes) {
        return;
    }
    if (step.interfaceFirst) {
        SetThreadPriority(GetCurrentThread(), step.interfaceLevel);
        SetThreadPriority(simulationThread, step.simulationLevel);
    } else {
        SetThreadPriority(simulationThread, step.simulationLevel);
        SetThreadPriority(GetCurrentThread(), step.interfaceLevel);
    }
}
} // namespace

void IncreaseSimulationPriority(HANDLE simulationThread) {
    ApplyStep(simulationThread, PriorityStepUp(GetThreadPriority(simulationThread)));
}

void DecreaseSimulationPriority(HANDLE simulationThread) {
    ApplyStep(simulationThread, PriorityStepDown(GetThreadPriority(simulationThread)));
}
