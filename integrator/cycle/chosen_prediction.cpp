// The chosen particle's fifth-order position and fourth-order velocity at the new time, from its
// force polynomial and the divided differences over its last four force times.
#include "integrator/cycle/chosen_prediction.h"

#include "integrator/cycle/axis_vector.h"
#include "integrator/cycle/vector_clones.h"
#include "integrator/integrator_state.h"

VECTOR_CLONES
void PredictChosenParticle(int i, double time) {
    IntegratorStateRecord& st = IntegratorState;
    double s = time - st.Time0[i];
    double s4 = (s * s) * (s * s);
    double span = (st.Time0[i] - st.Time1[i]) + (st.Time0[i] - st.Time2[i]);
    AxisArrays axes = ArraysByAxis();
    AxisVector vel = LoadAxes(axes.vel, i);
    AxisVector half = LoadAxes(axes.half, i);
    AxisVector sixth = LoadAxes(axes.sixth, i);
    AxisVector d2 = LoadAxes(axes.d2, i);
    AxisVector d3 = LoadAxes(axes.d3, i);
    AxisVector p = ((sixth * s + half) * s + vel) * s + LoadAxes(axes.pos, i);
    AxisVector a = span * d3 + d2;
    p = p + s4 * (d3 * s * 0.05 + a / 12.0);
    StoreSnapshotAxes(i, p);
    vel = (((d3 * s * 0.25 + a / 3.0) * s + 3.0 * sixth) * s + 2.0 * half) * s + vel;
    StoreAxes(axes.vel, i, vel);
}
