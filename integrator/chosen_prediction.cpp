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
    double* pos[3] = {st.PosX, st.PosY, st.PosZ};
    double* vel[3] = {st.VelX, st.VelY, st.VelZ};
    double* half[3] = {st.HalfForceX, st.HalfForceY, st.HalfForceZ};
    double* sixth[3] = {st.SixthForceDotX, st.SixthForceDotY, st.SixthForceDotZ};
    double* d2[3] = {st.Diff2X, st.Diff2Y, st.Diff2Z};
    double* d3[3] = {st.Diff3X, st.Diff3Y, st.Diff3Z};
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
