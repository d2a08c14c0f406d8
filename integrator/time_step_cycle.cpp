// The individual time-step cycle: its parts run in turn, with a StopFlag test between them.
#include "integrator/time_step_cycle.h"

#include "integrator/integrator_state.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

#include <cfloat>
#include <cmath>

namespace {

// The choice of the cycle after the one that made it: that cycle's pass found the earliest next
// time among the particles it did not advance, and its corrector gave the advanced one its new
// next time. Nothing else changes a time or a step between two cycles, so the choice is the one a
// scan would make then. Only for the cycle right after; a new run's initialisation forgets it.
struct KnownChoice {
    long long afterCycle = -1; // CycleCount once the cycle that made it was done
    int index = -1;
    double time = 0.0;
};
KnownChoice knownChoice;

} // namespace

void ForgetKnownChoice() {
    knownChoice.afterCycle = -1;
}

bool AdvanceOneParticle() {
    ThreadCheckpoint();
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    double time = knownChoice.time;
    int chosen = knownChoice.index;
    if (knownChoice.afterCycle != CycleCount) {
        chosen = SelectNextParticle(&time);
    }
    if (chosen < 0) {
        // Nothing is due: drift to the next frame if there is one to drift to.
        if (ParticleCount == 0 || !(std::fabs(OutputTime) <= DBL_MAX)) {
            return false;
        }
        CurrentTime = OutputTime;
        return true;
    }
    CurrentParticle = chosen;
    CurrentTime = time;
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    PredictChosenParticle(chosen, time);
    NewForce[0] = NewForce[1] = NewForce[2] = 0.0;
    double othersTime = NEXT_TIME_LIMIT;
    int others = PredictOthersAndSumForce(chosen, time, SimulationSettings.SofteningTerm, NewForce,
                                          &othersTime);
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    CorrectParticle(chosen, time, NewForce);
    ++CycleCount;
    double next = IntegratorState.Time0[chosen] + IntegratorState.StepSize[chosen];
    knownChoice.index = ChooseEarlier(others, othersTime, chosen, next, &knownChoice.time);
    knownChoice.afterCycle = CycleCount;
    return SimulationSettings.StopFlag == 0;
}
