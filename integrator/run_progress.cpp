// The run's progress as the layers above read it, and their two writes into its arrays.
#include "integrator/run_progress.h"

#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"

int RunParticleCount() {
    return IntegratorState.ParticleCount;
}

double RunCurrentTime() {
    return IntegratorState.CurrentTime;
}

double RunOutputTime() {
    return IntegratorState.OutputTime;
}

long long RunCycleCount() {
    return IntegratorState.CycleCount;
}

double RunParticleMass(int i) {
    return IntegratorState.Mass[i];
}

double PreviousDrawnX(int i) {
    return IntegratorState.PreviousX[i];
}

double PreviousDrawnY(int i) {
    return IntegratorState.PreviousY[i];
}

// Copies the values because the next prediction overwrites the snapshot. Call it after drawing and
// before predicting again, or PreviousDrawnX and PreviousDrawnY will report a place where nothing
// was drawn.
void KeepDrawnPosition(int i) {
    IntegratorState.PreviousX[i] = ReadSnapshotValue(DisplaySnapshot.x, i);
    IntegratorState.PreviousY[i] = ReadSnapshotValue(DisplaySnapshot.y, i);
    IntegratorState.PreviousZ[i] = ReadSnapshotValue(DisplaySnapshot.z, i);
}

// Replaces only what LoadParticles stored for the plane; PosZ keeps its 0.0 and the snapshot is
// untouched.
void SetStartPosition(int i, double x, double y) {
    IntegratorState.PosX[i] = x;
    IntegratorState.PosY[i] = y;
}
