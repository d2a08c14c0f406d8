// The force on one particle from the snapshot positions as they stand.
#pragma once

// The force on `chosen` from the snapshot positions, summed over the others in index order: the
// prediction pass's sum, alone.
void SumForceOnParticle(int chosen, double softening, double force[3]);
