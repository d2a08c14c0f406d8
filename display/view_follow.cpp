// The followed point of a frame and the view offset that centres it.
#include "display/view_follow.h"

#include "display/view_notices.h"
#include "display/view_pixels.h"
#include "integrator/display_snapshot.h"
#include "integrator/run_progress.h"
#include "model/simulation_settings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The particles both the snapshot and the run hold.
int FollowedCount() {
    // Taking the smaller count keeps an index valid for both SnapshotPosition and RunParticleMass.
    return std::min(DisplaySnapshot.count, RunParticleCount());
}

bool FinitePosition(SimPosition at) {
    return std::isfinite(at.x) && std::isfinite(at.y);
}

bool HeaviestBody(SimPosition& point) {
    bool found = false;
    double heaviest = 0.0;
    for (int i = 0; i < FollowedCount(); ++i) {
        SimPosition at = SnapshotPosition(i);
        double mass = RunParticleMass(i);
        // The first finite particle is taken whatever its mass, so a zero mass can still be
        // followed. The strict comparison keeps the earlier index on a tie: masses 3, 5, 5 give
        // index 1.
        if (FinitePosition(at) && (!found || mass > heaviest)) {
            found = true;
            heaviest = mass;
            point = at;
        }
    }
    return found;
}

bool CentreOfMass(SimPosition& point) {
    double massX = 0.0;
    double massY = 0.0;
    double total = 0.0;
    for (int i = 0; i < FollowedCount(); ++i) {
        SimPosition at = SnapshotPosition(i);
        if (FinitePosition(at)) {
            double mass = RunParticleMass(i);
            massX += mass * at.x;
            massY += mass * at.y;
            total += mass;
        }
    }
    // Masses 1 and 3 at x = 0 and x = 8 give 24 / 4 = 6. With no finite particle, or masses that
    // sum to zero, the quotient means nothing, and sums that overflow give a centre that is not
    // finite. The test below refuses both before `point` is written.
    SimPosition centre{massX / total, massY / total};
    if (total == 0.0 || !FinitePosition(centre)) {
        return false;
    }
    point = centre;
    return true;
}

// The offset that moves `drawn` (a pixel without offset) to `middle`, if a view offset holds it
// and the pixel was not saturated far off.
bool OffsetTo(int middle, int drawn, int& offset) {
    long long wanted = static_cast<long long>(middle) - drawn;
    // RunWindowPixel saturates to these two limits, so a pixel equal to one no longer tells the
    // true distance. The subtraction above is done in 64 bits because middle - INT_MIN would
    // overflow an int.
    if (drawn == INT_MIN || drawn == INT_MAX || wanted < INT_MIN || wanted > INT_MAX) {
        return false;
    }
    offset = static_cast<int>(wanted);
    return true;
}

} // namespace

bool FollowedPoint(int mode, SimPosition& point) {
    if (mode == CMD_FOLLOW_HEAVIEST) {
        return HeaviestBody(point);
    }
    if (mode == CMD_FOLLOW_CENTRE_OF_MASS) {
        return CentreOfMass(point);
    }
    return false;
}

OffsetShift FollowInFrame() {
    SimPosition point{};
    if (!FollowedPoint(SimulationSettings.FollowMode, point)) {
        return OffsetShift{0, 0};
    }
    ZoomMap map = CurrentZoomMap();
    // The wanted offset is absolute, so the point is first drawn with offset 0. `map` keeps the
    // old offset for the shift returned below.
    ZoomMap unshifted = map;
    unshifted.offsetX = 0;
    unshifted.offsetY = 0;
    WindowPixel drawn = RunWindowPixel(point, unshifted);
    int offsetX = 0;
    int offsetY = 0;
    // Both axes must succeed before either is stored, so the view never follows on one axis alone.
    // With a view 800 wide and the point drawn at 1000, the x offset becomes 400 - 1000 = -600; if
    // it was 10 before, the returned shift is -610.
    if (OffsetTo((ViewRect.right - ViewRect.left) / 2, drawn.x, offsetX) &&
        OffsetTo((ViewRect.bottom - ViewRect.top) / 2, drawn.y, offsetY)) {
        OffsetShift shift{static_cast<long long>(offsetX) - map.offsetX,
                          static_cast<long long>(offsetY) - map.offsetY};
        SimulationSettings.ViewOffset.x = offsetX;
        SimulationSettings.ViewOffset.y = offsetY;
        return shift;
    }
    return OffsetShift{0, 0};
}

void EndFollowing() {
    if (SimulationSettings.FollowMode == CMD_FOLLOW_OFF) {
        return;
    }
    // The mode is set before the notice, so a handler that reads FollowMode already finds it off.
    // The early return above means the notice goes out only when following was on.
    SimulationSettings.FollowMode = CMD_FOLLOW_OFF;
    CallViewNotice(ViewNotices.followEnded);
}
