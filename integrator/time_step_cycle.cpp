// The individual time-step cycle: its parts run in turn, with a StopFlag test between them.
#include "integrator/time_step_cycle.h"

#include "integrator/integrator_state.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

#include <cfloat>
#include <cmath>

bool AdvanceOneParticle() {
    ThreadCheckpoint();
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    double time = 0.0;
    int chosen = SelectNextParticle(&time);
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
    PredictOthersAndSumForce(chosen, time, SimulationSettings.SofteningTerm, NewForce);
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    CorrectParticle(chosen, time, NewForce);
    ++CycleCount;
    return SimulationSettings.StopFlag == 0;
}
