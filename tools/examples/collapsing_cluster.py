#!/usr/bin/env python3
"""Writes the particle lines of examples/collapsing-cluster.scn on standard output.

    collapsing_cluster.py > lines.txt

Forty particles scattered uniformly over a disc of radius 170 px around (400, 275), with masses
from 5e3 to 2e4 and small random velocities (a tenth of what would hold the disc up), so that
the cluster falls in on itself. The layout comes from a fixed linear congruential generator, so
the same lines come out on every machine and every Python; the scenario file holds them written
out, and this script is only needed to make a different layout.
"""

COUNT = 40
CENTRE = (400, 275)
RADIUS = 170.0
MASS_RANGE = (5e3, 2e4)
SPEED_SPREAD = 4.0  # pixels per time unit, each axis
PICTURES = ["Red", "Cyan", "Green", "Magenta", "White", "Grey", "Blue", "Yellow"]


class Lcg:
    """The 64-bit generator of Knuth's MMIX, its top 53 bits as a number in [0, 1)."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self):
        self.state = (6364136223846793005 * self.state + 1442695040888963407) % (1 << 64)
        return (self.state >> 11) / float(1 << 53)


def main():
    rng = Lcg(20240611)
    particles = []
    while len(particles) < COUNT:
        # Uniform over the disc: a point of the square kept only when it lies inside.
        x = (2.0 * rng.uniform() - 1.0) * RADIUS
        y = (2.0 * rng.uniform() - 1.0) * RADIUS
        if x * x + y * y > RADIUS * RADIUS:
            continue
        mass = MASS_RANGE[0] + (MASS_RANGE[1] - MASS_RANGE[0]) * rng.uniform()
        vx = (2.0 * rng.uniform() - 1.0) * SPEED_SPREAD
        vy = (2.0 * rng.uniform() - 1.0) * SPEED_SPREAD
        particles.append([CENTRE[0] + round(x), CENTRE[1] + round(y), vx, vy, mass])
    # No drift of the whole cluster: the total momentum taken out of every particle alike.
    total = sum(p[4] for p in particles)
    px = sum(p[4] * p[2] for p in particles) / total
    py = sum(p[4] * p[3] for p in particles) / total
    for k, (x, y, vx, vy, mass) in enumerate(particles):
        picture = PICTURES[k % len(PICTURES)]
        print(f"particle {x} {y} {vx - px:.4f} {vy - py:.4f} {mass:.0f} {picture}")


if __name__ == "__main__":
    main()
