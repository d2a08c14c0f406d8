/*
 * Integrates particles under softened mutual attraction, each with its own time step. Initialise
 * builds the force derivatives and a made-up history of three earlier times; it must run once
 * before Advance, which moves the particle with the earliest due time and chooses its next step.
 * PredictFrame reads the same state without changing it. Between cycles h holds half the force and
 * sdot a sixth of its first derivative, so they serve directly as polynomial coefficients.
 */
#include "tests/support/reference_scheme.h"

#include <cmath>

namespace {
double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
std::array<double, 3> Minus(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// The square root of eta * |f| / |r|: with |f| = 4, |r| = 1 and eta = 0.01 the step is 0.2.
double Step(const std::array<double, 3>& f, const std::array<double, 3>& r, double eta) {
    return std::sqrt(eta * std::sqrt(Dot(f, f) / Dot(r, r)));
}
} // namespace

// The sums add onto h, sdot, d2 and d3, so these must be zero on entry.
void ReferenceRun::Initialise() {
    auto& ps = particles;
    size_t n = ps.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (j == i) {
                continue;
            }
            auto d = Minus(ps[j].x, ps[i].x);
            auto u = Minus(ps[j].v, ps[i].v);
            double q = 1 / (Dot(d, d) + softening);
            double a = 3 * Dot(u, d) * q;
            double f = ps[j].m * q * std::sqrt(q);
            for (int k = 0; k < 3; ++k) {
                ps[i].h[k] += f * d[k];
                ps[i].sdot[k] += f * (u[k] - a * d[k]);
            }
        }
    }
    // A second pass, because it takes differences of h and sdot between particles, which must be
    // complete for both.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (j == i) {
                continue;
            }
            auto d = Minus(ps[j].x, ps[i].x);
            auto u = Minus(ps[j].v, ps[i].v);
            double q = 1 / (Dot(d, d) + softening);
            double alpha = Dot(u, d) * q;
            auto g = Minus(ps[j].h, ps[i].h);
            auto h = Minus(ps[j].sdot, ps[i].sdot);
            double beta = (Dot(g, d) + Dot(u, u)) * q + alpha * alpha;
            double gamma =
                (3 * Dot(h, d) + 9 * Dot(g, u)) * q + alpha * (9 * beta - 12 * (alpha * alpha));
            double f = ps[j].m * q * std::sqrt(q);
            for (int k = 0; k < 3; ++k) {
                double w = u[k] - 3 * alpha * d[k];
                double c = f * (g[k] - 6 * alpha * w - 3 * beta * d[k]);
                ps[i].d2[k] += c;
                ps[i].d3[k] += f * (h[k] - 9 * beta * w - gamma * d[k]) - 9 * alpha * c;
            }
        }
    }
    for (auto& p : ps) {
        // Taken while h and d2 still hold the full force and its second derivative; the loop below
        // rescales them.
        double dt = Step(p.h, p.d2, stepFactor);
        p.dt = dt;
        p.t0 = currentTime;
        p.t1 = currentTime - dt;
        p.t2 = currentTime - 2 * dt;
        p.t3 = currentTime - 3 * dt;
        for (int k = 0; k < 3; ++k) {
            double f = p.h[k], f1 = p.sdot[k], f2 = p.d2[k], f3 = p.d3[k];
            // Turns derivatives into divided differences over the times t0 to t3. For a force
            // t*t*t at time 0 with dt = 1, f3 = 6 and the others are 0, giving d1 = 1, d2 = -3, d3
            // = 1.
            p.d1[k] = f1 + dt * (f3 * dt / 6 - f2 / 2);
            p.d2[k] = f2 * 0.5 - f3 * dt * 0.5;
            p.d3[k] = f3 / 6;
            p.h[k] = f * 0.5;
            p.sdot[k] = f1 / 6;
        }
    }
}

int ReferenceRun::Advance() {
    auto& ps = particles;
    int i = -1;
    double t = 1e10;
    for (size_t j = 0; j < ps.size(); ++j) {
        // The strict comparison gives a tie to the lowest index.
        if (ps[j].t0 + ps[j].dt < t) {
            i = static_cast<int>(j);
            t = ps[j].t0 + ps[j].dt;
        }
    }
    currentTime = t;
    // Everyone is predicted to third order from their own t0; this must precede the change to c.v
    // below.
    for (auto& p : ps) {
        double s = t - p.t0;
        for (int k = 0; k < 3; ++k) {
            p.p[k] = ((p.sdot[k] * s + p.h[k]) * s + p.v[k]) * s + p.x[k];
        }
    }
    ReferenceParticle& c = ps[i];
    double s = t - c.t0;
    for (int k = 0; k < 3; ++k) {
        double a = ((c.t0 - c.t1) + (c.t0 - c.t2)) * c.d3[k] + c.d2[k];
        // Only the particle being advanced gets the fourth- and fifth-order terms.
        c.p[k] = c.p[k] + (s * s) * (s * s) * (c.d3[k] * s * 0.05 + a / 12);
        c.v[k] = (((c.d3[k] * s * 0.25 + a / 3) * s + 3 * c.sdot[k]) * s + 2 * c.h[k]) * s + c.v[k];
    }
    std::array<double, 3> g{0, 0, 0};
    for (size_t j = 0; j < ps.size(); ++j) {
        if (static_cast<int>(j) == i) {
            continue;
        }
        auto d = Minus(ps[j].p, c.p);
        double q = 1 / (Dot(d, d) + softening);
        double f = ps[j].m * q * std::sqrt(q);
        for (int k = 0; k < 3; ++k) {
            g[k] += f * d[k];
        }
    }
    // Spans back to the old times, so they are taken before the times shift.
    double h1 = t - c.t1, h2 = t - c.t2, h3 = t - c.t3;
    std::array<double, 3> e1, e2, e3, e4, r;
    for (int k = 0; k < 3; ++k) {
        // 2 * h is the full force at the previous t0.
        e1[k] = (g[k] - 2 * c.h[k]) / s;
        e2[k] = (e1[k] - c.d1[k]) / h1;
        e3[k] = (e2[k] - c.d2[k]) / h2;
        e4[k] = (e3[k] - c.d3[k]) / h3;
    }
    c.t3 = c.t2;
    c.t2 = c.t1;
    c.t1 = c.t0;
    c.t0 = t;
    double a = c.t0 - c.t1, b = c.t0 - c.t2, cc = c.t0 - c.t3;
    for (int k = 0; k < 3; ++k) {
        double c1 = a * b * cc * e4[k];
        double c2 = ((b + a) * cc + b * a) * e4[k];
        double c3 = (cc + b + a) * e4[k];
        // The new fourth difference e4 corrects the predicted position, and the next line the
        // velocity.
        c.x[k] = c.p[k] + s * s * s * (c1 / 6 + s * (c2 / 12 + s * (c3 * 0.05 + s * e4[k] / 30)));
        c.v[k] = c.v[k] + s * s * (c1 * 0.5 + s * (c2 / 3 + s * (c3 * 0.25 + s * e4[k] * 0.2)));
        c.h[k] = g[k] * 0.5;
        c.d3[k] = e3[k];
        c.d2[k] = e2[k];
        c.d1[k] = e1[k];
        c.sdot[k] = ((c.d3[k] * h1 + c.d2[k]) * s + c.d1[k]) / 6;
        // The second derivative of the force at the new time, for the step choice.
        r[k] = 2 * ((h1 + s) * c.d3[k] + c.d2[k]);
    }
    c.dt = Step(g, r, stepFactor);
    return i;
}

void ReferenceRun::PredictFrame(double time, std::vector<double>& positions) const {
    positions.resize(3 * particles.size());
    for (size_t j = 0; j < particles.size(); ++j) {
        const ReferenceParticle& c = particles[j];
        double s = time - c.t0;
        for (int k = 0; k < 3; ++k) {
            double a = ((c.t0 - c.t1) + (c.t0 - c.t2)) * c.d3[k] + c.d2[k];
            // One nested expression, unlike the two-part sum in Advance; regrouping it can change
            // the last bits. Particle 1's y lands at index 4.
            positions[3 * j + k] =
                ((((c.d3[k] * s * 0.05 + a / 12) * s + c.sdot[k]) * s + c.h[k]) * s + c.v[k]) * s +
                c.x[k];
        }
    }
}
