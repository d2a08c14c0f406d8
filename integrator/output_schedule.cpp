// The output schedule and the prediction to the output time.
#include "integrator/output_schedule.h"

#include "integrator/display_snapshot.h"
#include "integrator/frame_pacing.h"
#include "integrator/integrator_state.h"
#include "integrator/run_hooks.h"
#include "integrator/time_step_cycle.h"
#include "model/simulation_settings.h"
#include "platform/threads.h"

void PredictToOutputTime(int j) {
    const IntegratorStateRecord& st = IntegratorState;
    double s = OutputTime - st.Time0[j];
    double span = (st.Time0[j] - st.Time1[j]) + (st.Time0[j] - st.Time2[j]);
    const double* pos[3] = {st.PosX, st.PosY, st.PosZ};
    const double* vel[3] = {st.VelX, st.VelY, st.VelZ};
    const double* half[3] = {st.HalfForceX, st.HalfForceY, st.HalfForceZ};
    const double* sixth[3] = {st.SixthForceDotX, st.SixthForceDotY, st.SixthForceDotZ};
    const double* d2[3] = {st.Diff2X, st.Diff2Y, st.Diff2Z};
    const double* d3[3] = {st.Diff3X, st.Diff3Y, st.Diff3Z};
    double* out[3] = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};
    for (int k = 0; k < 3; ++k) {
        double a = span * d3[k][j] + d2[k][j];
        double p = ((((d3[k][j] * s * 0.05 + a / 12.0) * s + sixth[k][j]) * s + half[k][j]) * s +
                    vel[k][j]) *
                       s +
                   pos[k][j];
        StoreSnapshotValue(out[k], j, p);
    }
}

bool PredictFrame() {
    if (SimulationSettings.StopFlag != 0) {
        return false;
    }
    for (int j = 0; j < ParticleCount; ++j) {
        PredictToOutputTime(j);
    }
    return true;
}

namespace {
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

void RunOutputSchedule() {
    FramePacer pacer;
    for (;;) {
        WaitForFrameDue(pacer);
        FrameStep();
        if (SimulationSettings.Duration < CurrentTime || SimulationSettings.StopFlag != 0) {
            return;
        }
        OutputTime = OutputTime + SimulationSettings.OutputInterval;
        while (!(OutputTime <= CurrentTime)) {
            if (!AdvanceOneParticle()) {
                return;
            }
        }
    }
}
