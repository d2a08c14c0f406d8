// The choice of the particle a cycle advances: the one due next.
#pragma once

// The particle with the earliest next time below NEXT_TIME_LIMIT (lowest index among equals) and
// that time; -1 when none is due.
int SelectNextParticle(double* nextTime);
