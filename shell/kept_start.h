// The start of the last run that was ended: its particles as they were placed and the Setup
// values, kept after Terminate so that the run can still be saved or run again. It is forgotten
// as soon as a particle is placed or a scenario opened: the start of whatever comes next counts.
// Interface thread.
#pragma once

#include "model/scenario_file.h"

// The placed particles (positions as placed, velocities, masses, pictures) in placing order and
// the Setup values as they stand: what Save Scenario writes.
Scenario PlacedScenario();

// Keeps PlacedScenario in place of any earlier start; nothing changes with none placed, so that
// ending a thread that placed nothing keeps the start before it.
void KeepRunStart();

// The start kept; the particles Run Again itself placed from it do not forget it.
void KeepStartPlaced(const Scenario& start);

void ForgetRunStart();

// True while a start is kept and no particle has been placed since.
bool HasKeptRunStart();

// The start kept; only while HasKeptRunStart.
const Scenario& KeptRunStart();
