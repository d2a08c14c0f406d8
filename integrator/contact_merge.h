// Merge on Contact: at a frame, particles whose pictures touch become one, and the run goes on
// from that frame with the merged set, its force polynomials initialised afresh as at a run's
// start. Checked only at frames and only while MergeOnContact is set, so that the cycles between
// frames, and every run without merging, are as they would be without it.
#pragma once

// Two particles touch when the distance between their centres, in simulated pixels, is at most
// the sum of their pictures' radii: half the larger side of each picture (each picture taken as
// the disc it is drawn in). Particles without a picture have a radius of 0.
double ContactRadius(int index);

// Right after a frame has predicted every particle to OutputTime: merges, lowest indices first,
// every pair (i, j), i < j, that touches. j joins i: masses added, position and velocity at the
// pair's centre of mass, the heavier one's picture (i's when they weigh the same); j leaves the
// arrays and the snapshot, the later particles moving down by one. When anything merged, every
// particle is put at its predicted position and velocity, CurrentTime becomes OutputTime and the
// force polynomials are initialised; the energy the merging changed is added to the run's
// account (run_energy.h). Returns the number of merges.
int MergeContactsAtFrame();

// A new run: each particle is the record of its index until a merge takes it.
void StartRecordsOfRun();
// The particle that record k (0: the newest of the run's records) has become: false once it has
// merged into another. Without merges, k itself.
bool ParticleOfRecord(int k, int& particle);
// The records the run was loaded from.
int RecordsOfRun();
