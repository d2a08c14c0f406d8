// The output schedule: frames and the cycles between them, until the run's end.
#include "integrator/output_schedule.h"

#include "integrator/contact_merge.h"
#include "integrator/cycle/time_step_cycle.h"
#include "integrator/frame_pacing.h"
#include "integrator/integrator_state.h"
#include "integrator/run_hooks.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

namespace {
// Alternates frames with cycles: a frame is made at OutputTime, then OutputTime moves on and
// particles advance one at a time until CurrentTime has reached it. The frame step passes a safe
// point, lets the display hook draw or, with none wired, only predicts, and then calls frameDone
// either way.
void FrameStep() {
    ThreadCheckpoint();
    if (RunHooks.drawFrame != nullptr) {
        RunHooks.drawFrame();
    } else {
        PredictFrame();
    }
    CallRunHook(RunHooks.frameDone);
}
} // namespace

ScheduleEnd RunOutputSchedule(const ScheduleLimits& limits) {
    IntegratorStateRecord& st = IntegratorState;
    FramePacer pacer;
    for (long long frames = 0; frames < limits.frames; ++frames) {
        WaitForFrameDue(pacer);
        FrameStep();
        // Strict, so a run whose CurrentTime equals Duration goes on.
        if (SimulationSettings.Duration < st.CurrentTime || SimulationSettings.StopFlag != 0) {
            return ScheduleEnd::BY_ITSELF;
        }
        if (SimulationSettings.MergeOnContact != 0) {
            MergeContactsAtFrame();
        }
        st.OutputTime = st.OutputTime + SimulationSettings.OutputInterval;
        // Written as a negation so that a nan OutputTime keeps the cycles going; a plain > would
        // skip them.
        while (!(st.OutputTime <= st.CurrentTime)) {
            if (st.CycleCount >= limits.cycles) {
                return ScheduleEnd::AT_LIMIT;
            }
            if (!AdvanceOneParticle()) {
                return ScheduleEnd::BY_ITSELF;
            }
            if (limits.afterCycle != nullptr) {
                limits.afterCycle();
            }
        }
    }
    return ScheduleEnd::AT_LIMIT;
}
