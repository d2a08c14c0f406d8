// The Increase and Decrease Priority commands: one step of the simulation thread's level, with
// the interface thread kept at above normal, or at highest together with the simulation thread.
#pragma once

#include "platform/win32_types.h"

struct PriorityStep {
    bool changes;        // false at the end of the range or for an unknown level
    int simulationLevel; // the simulation thread's new level
    int interfaceLevel;  // the interface thread's level afterwards
    bool interfaceFirst; // the interface thread is set before the simulation thread
};

PriorityStep PriorityStepUp(int simulationLevel);
PriorityStep PriorityStepDown(int simulationLevel);

// Reads the simulation thread's level and applies one step to both threads, in the step's order.
void IncreaseSimulationPriority(HANDLE simulationThread);
void DecreaseSimulationPriority(HANDLE simulationThread);
