// The corrector: the new force completes the divided differences over the chosen particle's last
// four force times, which correct its predicted position and velocity and give its force
// polynomial and its next step.
#include "integrator/corrector.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "integrator/pair_rules.h"
#include "model/simulation_settings.h"

void CorrectParticle(int i, double time, const double force[3]) {
    IntegratorStateRecord& st = IntegratorState;
    auto [pos, vel, half, sixth, d1, d2, d3] = ArraysByAxis();
    const double* predicted[3] = {DisplaySnapshot.x, DisplaySnapshot.y, DisplaySnapshot.z};

    // The chosen particle was due, so its step moved its time on: s > 0, and the earlier times lie
    // before Time0 < time, so none of the intervals below is 0.
    double s = time - st.Time0[i];
    double h1 = time - st.Time1[i];
    double h2 = time - st.Time2[i];
    double h3 = time - st.Time3[i];
    double e1[3], e2[3], e3[3], e4[3];
    for (int k = 0; k < 3; ++k) {
        e1[k] = (force[k] - 2.0 * half[k][i]) / s;
        e2[k] = (e1[k] - d1[k][i]) / h1;
        e3[k] = (e2[k] - d2[k][i]) / h2;
        e4[k] = (e3[k] - d3[k][i]) / h3;
    }
    st.Time3[i] = st.Time2[i];
    st.Time2[i] = st.Time1[i];
    st.Time1[i] = st.Time0[i];
    st.Time0[i] = time;
    double a = st.Time0[i] - st.Time1[i];
    double b = st.Time0[i] - st.Time2[i];
    double c = st.Time0[i] - st.Time3[i];
    double s2 = s * s;
    double s3 = s2 * s;
    double r[3];
    for (int k = 0; k < 3; ++k) {
        double c1 = a * b * c * e4[k];
        double c2 = ((b + a) * c + b * a) * e4[k];
        double c3 = (c + b + a) * e4[k];
        double p = ReadSnapshotValue(predicted[k], i);
        pos[k][i] = p + s3 * (c1 / 6.0 + s * (c2 / 12.0 + s * (c3 * 0.05 + s * e4[k] / 30.0)));
        vel[k][i] =
            vel[k][i] + s2 * (c1 * 0.5 + s * (c2 / 3.0 + s * (c3 * 0.25 + s * e4[k] * 0.2)));
        half[k][i] = force[k] * 0.5;
        d3[k][i] = e3[k];
        d2[k][i] = e2[k];
        d1[k][i] = e1[k];
        sixth[k][i] = ((d3[k][i] * h1 + d2[k][i]) * s + d1[k][i]) / 6.0;
        r[k] = 2.0 * ((h1 + s) * d3[k][i] + d2[k][i]);
    }
    double step = StepFromCriterion(force[0], force[1], force[2], r[0], r[1], r[2],
                                    SimulationSettings.StepFactor);
    st.StepSize[i] = UsableStep(step, time);
}
