// Force polynomial initialisation: each particle's force and its first three time derivatives by
// direct summation (two O(N^2) passes), its first step, and the stored divided differences.
#pragma once

// Works on the loaded IntegratorState; each of the three phases is skipped once StopFlag is set.
void InitialiseForcePolynomials();
