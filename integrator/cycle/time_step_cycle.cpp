// The individual time-step cycle: its parts run in turn, with a StopFlag test between them.
#include "integrator/cycle/time_step_cycle.h"

#include "integrator/integrator_state.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

#include <cfloat>
#include <cmath>

// Advances the run one particle at a time: the earliest next time picks it, then prediction, force
// sum and correction follow. Each finished cycle leaves the next choice in KnownChoice, stamped
// with CycleCount. A stamp of -1 matches no non-negative count, so the next cycle scans afresh.
void ForgetKnownChoice() {
    IntegratorState.KnownChoice.afterCycle = -1;
}

bool AdvanceOneParticle() {
    IntegratorStateRecord& st = IntegratorState;
    ThreadCheckpoint();
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    double time = st.KnownChoice.time;
    int chosen = st.KnownChoice.index;
    if (st.KnownChoice.afterCycle != st.CycleCount) {
        chosen = SelectNextParticle(&time);
    }
    if (chosen < 0) {
        // Nothing is due: drift to the next frame if there is one to drift to.
        if (st.ParticleCount == 0 || !(std::fabs(st.OutputTime) <= DBL_MAX)) {
            // Also reached for a nan or infinite OutputTime, as neither passes the test against
            // DBL_MAX.
            return false;
        }
        st.CurrentTime = st.OutputTime;
        return true;
    }
    st.CurrentParticle = chosen;
    st.CurrentTime = time;
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    // Must come first: the pass below reads the chosen particle's position from the snapshot.
    PredictChosenParticle(chosen, time);
    st.NewForce[0] = st.NewForce[1] = st.NewForce[2] = 0.0;
    double othersTime = NEXT_TIME_LIMIT;
    int others = PredictOthersAndSumForce(chosen, time, SimulationSettings.SofteningTerm,
                                          st.NewForce, &othersTime);
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    CorrectParticle(chosen, time, st.NewForce);
    ++st.CycleCount;
    double next = st.Time0[chosen] + st.StepSize[chosen];
    // Equal times go to the lower index: if others is 5 and chosen is 3, both due at 0.5, 3 is
    // next.
    st.KnownChoice.index = ChooseEarlier(others, othersTime, chosen, next, &st.KnownChoice.time);
    st.KnownChoice.afterCycle = st.CycleCount;
    return SimulationSettings.StopFlag == 0;
}
