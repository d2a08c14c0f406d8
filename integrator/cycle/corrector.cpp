// The corrector: the new force completes the divided differences over the chosen particle's last
// four force times, which correct its predicted position and velocity and give its force
// polynomial and its next step.
#include "integrator/cycle/corrector.h"

#include "integrator/cycle/axis_vector.h"
#include "integrator/cycle/vector_clones.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/simulation_settings.h"

VECTOR_CLONES
void CorrectParticle(int i, double time, const double force[3]) {
    IntegratorStateRecord& st = IntegratorState;
    AxisArrays axes = ArraysByAxis();

    // The chosen particle was due, so its step moved its time on: s > 0, and the earlier times lie
    // before Time0 < time, so none of the intervals below is 0.
    double s = time - st.Time0[i];
    double h1 = time - st.Time1[i];
    double h2 = time - st.Time2[i];
    double h3 = time - st.Time3[i];
    AxisVector f = {force[0], force[1], force[2], 0.0};
    AxisVector e1 = (f - 2.0 * LoadAxes(axes.half, i)) / s;
    AxisVector e2 = (e1 - LoadAxes(axes.d1, i)) / h1;
    AxisVector e3 = (e2 - LoadAxes(axes.d2, i)) / h2;
    AxisVector e4 = (e3 - LoadAxes(axes.d3, i)) / h3;
    st.Time3[i] = st.Time2[i];
    st.Time2[i] = st.Time1[i];
    st.Time1[i] = st.Time0[i];
    st.Time0[i] = time;
    double a = st.Time0[i] - st.Time1[i];
    double b = st.Time0[i] - st.Time2[i];
    double c = st.Time0[i] - st.Time3[i];
    double s2 = s * s;
    double s3 = s2 * s;
    AxisVector c1 = a * b * c * e4;
    AxisVector c2 = ((b + a) * c + b * a) * e4;
    AxisVector c3 = (c + b + a) * e4;
    AxisVector p = ReadSnapshotAxes(i);
    StoreAxes(axes.pos, i, p + s3 * (c1 / 6.0 + s * (c2 / 12.0 + s * (c3 * 0.05 + s * e4 / 30.0))));
    StoreAxes(axes.vel, i,
              LoadAxes(axes.vel, i) +
                  s2 * (c1 * 0.5 + s * (c2 / 3.0 + s * (c3 * 0.25 + s * e4 * 0.2))));
    StoreAxes(axes.half, i, f * 0.5);
    StoreAxes(axes.d3, i, e3);
    StoreAxes(axes.d2, i, e2);
    StoreAxes(axes.d1, i, e1);
    StoreAxes(axes.sixth, i, ((e3 * h1 + e2) * s + e1) / 6.0);
    AxisVector r = 2.0 * ((h1 + s) * e3 + e2);
    double step = StepFromCriterion(force[0], force[1], force[2], r[0], r[1], r[2],
                                    SimulationSettings.StepFactor);
    st.StepSize[i] = UsableStep(step, time);
}
