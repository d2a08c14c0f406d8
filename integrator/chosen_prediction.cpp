// The chosen particle's fifth-order position and fourth-order velocity at the new time, from its
// force polynomial and the divided differences over its last four force times.
#include "integrator/chosen_prediction.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"

void PredictChosenParticle(int i, double time) {
    IntegratorStateRecord& st = IntegratorState;
    double s = time - st.Time0[i];
    double s4 = (s * s) * (s * s);
    double span = (st.Time0[i] - st.Time1[i]) + (st.Time0[i] - st.Time2[i]);
    auto [pos, vel, half, sixth, d1, d2, d3] = ArraysByAxis();
    double* out[3] = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};
    for (int k = 0; k < 3; ++k) {
        double p = ((sixth[k][i] * s + half[k][i]) * s + vel[k][i]) * s + pos[k][i];
        double a = span * d3[k][i] + d2[k][i];
        p = p + s4 * (d3[k][i] * s * 0.05 + a / 12.0);
        StoreSnapshotValue(out[k], i, p);
        vel[k][i] =
            (((d3[k][i] * s * 0.25 + a / 3.0) * s + 3.0 * sixth[k][i]) * s + 2.0 * half[k][i]) * s +
            vel[k][i];
    }
}
