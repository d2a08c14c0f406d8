// The individual time-step cycle: advance the particle whose next time is earliest, with its force
// summed directly over all others at their predicted positions, then correct it and pick its step.
#pragma once

// The parts of a cycle, in the order in which it runs them: the choice of the particle, its
// prediction, the pass that predicts the others and sums the force on it, and its corrector.
#include "integrator/cycle/chosen_prediction.h"
#include "integrator/cycle/corrector.h"
#include "integrator/cycle/next_particle.h"
#include "integrator/cycle/prediction_pass.h"

// One cycle. Returns false when the run must go to its end sequence: StopFlag was found set, or no
// particle is due and none ever can be (no particles, or no finite output time to drift to). When
// no particle is due but OutputTime is finite, CurrentTime moves on to OutputTime and nothing is
// advanced: every particle then follows its force polynomial to the next frame.
bool AdvanceOneParticle();

// Forgets the choice a cycle made for the one after it: for a run whose times and steps were set
// anew (the force polynomials' initialisation).
void ForgetKnownChoice();
