// The prediction of the particle a cycle advances, to the order its corrector needs.
#pragma once

// The chosen particle's position predicted to `time` to fifth order into the snapshot, and its
// velocity to fourth order into VelX/VelY/VelZ.
void PredictChosenParticle(int chosen, double time);
