// The guards that keep a run defined whatever the positions, velocities and settings are: a pair
// whose softened distance gives no finite pull adds nothing, a pair whose relative motion gives no
// finite derivative terms adds none to the derivatives, and a particle whose step criterion gives
// no usable step is never due (it moves along its force polynomial).
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

// StepSize of a particle that has no usable step: its next time is never earlier than any other.
constexpr double NO_STEP = std::numeric_limits<double>::infinity();

// Selection considers only next times below this.
constexpr double NEXT_TIME_LIMIT = 1e10;

// q = 1 / (|d|^2 + softening), f = m q sqrt(q). A pair counts only when q is a positive number
// and f is finite: two particles at one place without softening (q infinite), a softening that
// is nan or pushes |d|^2 + softening to 0 or below, a particle whose position or mass is not
// finite. Leaving such a pair out is what keeps one bad particle from turning every other
// particle's force into nan.
// Quiet comparisons joined without a branch, so that vector code evaluates both in every lane.
inline bool PairCounts(double q, double f) {
    return __builtin_isgreater(q, 0.0) & __builtin_islessequal(std::fabs(f), DBL_MAX);
}

// Whether all three axis terms of a pair's derivative are numbers within range. A velocity that is
// infinite or so large that its products overflow (a huge SpeedScale) makes them inf or nan; such
// a pair adds nothing to the derivative it is summed into, so that one particle launched without
// bound does not turn every other particle's polynomial into nan.
inline bool TermsFinite(double x, double y, double z) {
    return std::fabs(x) <= DBL_MAX && std::fabs(y) <= DBL_MAX && std::fabs(z) <= DBL_MAX;
}

// The step from the criterion sqrt(StepFactor sqrt(|F|^2 / |F''|^2)) for a particle at `time`,
// or NO_STEP when it is zero, negative, nan or infinite, or too small to move the particle's time
// on: the cycle then never divides by a zero interval and CurrentTime always advances.
inline double UsableStep(double step, double time) {
    double next = time + step;
    if (step > 0.0 && next > time && next <= DBL_MAX) {
        return step;
    }
    return NO_STEP;
}

// The step criterion itself; each sum of squares adds x, then y, then z.
inline double StepFromCriterion(double fx, double fy, double fz, double rx, double ry, double rz,
                                double stepFactor) {
    double forceSquared = (fx * fx + fy * fy) + fz * fz;
    double secondSquared = (rx * rx + ry * ry) + rz * rz;
    return std::sqrt(stepFactor * std::sqrt(forceSquared / secondSquared));
}
