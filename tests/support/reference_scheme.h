// A second, deliberately plain implementation of the scheme (vectors of structs, scalar loops,
// one formula per line), against which the integrator must agree to the last bit, and whose speed
// the benchmarks take as the plain loop.
#pragma once

#include <array>
#include <vector>

struct ReferenceParticle {
    std::array<double, 3> x, v, h, sdot, d1, d2, d3, p;
    double m = 0, t0 = 0, t1 = 0, t2 = 0, t3 = 0, dt = 0;
};

struct ReferenceRun {
    std::vector<ReferenceParticle> particles;
    double currentTime = 0;
    double softening = 0.05;
    double stepFactor = 0.01;

    void Initialise();
    // One cycle; returns the index advanced (the test keeps to runs where one is always due).
    int Advance();
    // Every particle's position at `time` along its fifth-order polynomial, as a frame shows it:
    // x, y, z of particle 0, then of particle 1, and so on.
    void PredictFrame(double time, std::vector<double>& positions) const;
};
