// The zoom's map on its own: unzoomed it is the drawing without zoom, a run's positions and the
// records' scale and shift, a click finds the record pixel under it, a drag's velocity is
// measured in simulated pixels.
#include "display/view_pixels.h"
#include "display/view_zoom.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using ViewZoom = SettingsTest;

void SetZoom(int exponent, double shiftX, double shiftY) {
    SimulationSettings.ViewZoom.exponent = exponent;
    SimulationSettings.ViewZoom.shiftX = shiftX;
    SimulationSettings.ViewZoom.shiftY = shiftY;
}

// Window pixels, record pixels and simulated positions do not stand in for one another.
template <typename T>
constexpr bool DrawnAsRecord = requires(T p) {
    RecordWindowPixel(p);
};
template <typename T>
constexpr bool DrawnAsRun = requires(T p) {
    RunWindowPixel(p);
};
template <typename Particle, typename Pointer>
constexpr bool DragsFrom = requires(Particle a, Pointer b) {
    DraggedVelocity(a, b);
};
static_assert(DrawnAsRecord<RecordPixel> && !DrawnAsRecord<WindowPixel> &&
              !DrawnAsRecord<SimPosition>);
static_assert(DrawnAsRun<SimPosition> && !DrawnAsRun<RecordPixel> && !DrawnAsRun<WindowPixel>);
static_assert(DragsFrom<RecordPixel, WindowPixel> && !DragsFrom<WindowPixel, RecordPixel> &&
              !DragsFrom<WindowPixel, WindowPixel>);

TEST_F(ViewZoom, UnzoomedMapIsTheDrawingWithoutZoom) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {10.4, 2.5, -1.2, -1.6, -25.0, 1e300, -1e300, nan};
    for (double v : values) {
        EXPECT_EQ(RunWindowPixel({v, -v}, ZoomMap{0, 0.0, 0.0, 0, 0}).x, ToPixel(v)) << v;
        EXPECT_EQ(RunWindowPixel({v, -v}, ZoomMap{0, 0.0, 0.0, 0, 0}).y, ToPixel(-v)) << v;
    }
    ParticleRecord record{};
    record.x = -25; // a written-back position: whole, kept as it is
    record.y = 300;
    WindowPixel at = RecordWindowPixel(RecordPixelOf(record));
    EXPECT_EQ(at.x, -25);
    EXPECT_EQ(at.y, 300);
    RecordPixel under{};
    ASSERT_TRUE(RecordPixelAt(WindowPixel{-7, 640}, under));
    EXPECT_EQ(under.x, -7);
    EXPECT_EQ(under.y, 640);
}

TEST_F(ViewZoom, RunPositionsScaleThenShiftByTheZoomAndViewOffset) {
    BITMAP ball{};
    ball.bmWidth = 8;
    ball.bmHeight = 8;
    SimulationSettings.ViewOffset.x = 6;
    SimulationSettings.ViewOffset.y = -3;
    SetZoom(2, 5, -3);
    WindowPixel at = SpritePlacement({10.4, 10.5}, ball);
    EXPECT_EQ(at.x, 42 + 5 + 6 - 4); // ToPixel(41.6)
    EXPECT_EQ(at.y, 42 - 3 - 3 - 4);
    SetZoom(-3, 0, 0);
    at = SpritePlacement({-100.0, 20.0}, ball);
    EXPECT_EQ(at.x, -12 + 6 - 4); // ToPixel(-12.5): toward zero
    EXPECT_EQ(at.y, 3 - 3 - 4);   // ToPixel(2.5)
}

// Each click lands on the record pixel nearest the pointer's point, halves rounded up; zoomed
// out every record pixel is a whole screen pixel, so the record is drawn right under the
// pointer, zoomed in within half the scale.
TEST_F(ViewZoom, ClickFindsTheRecordPixelUnderThePointer) {
    struct Case {
        int exponent;
        double shiftX, shiftY;
        int pointerX, pointerY;
        bool placed;
        int recordX, recordY;
    };
    const Case cases[] = {
        {0, 100, -20, 0, 5, true, -100, 25},
        {2, 0, 0, 10, 9, true, 3, 2},       // 2.5 up, 2.25 down
        {2, 0, 0, -10, -11, true, -2, -3},  // -2.5 up, -2.75 down
        {2, -40, 30, 50, 31, true, 23, 0},  // (50 + 40) / 4 = 22.5, (31 - 30) / 4 = 0.25
        {6, 13, 0, 45, 31, true, 1, 0},     // 32 / 64 = 0.5 up, 31 / 64 down
        {1, 0.5, -0.25, 10, 0, true, 5, 0}, // 9.5 / 2 = 4.75, 0.25 / 2 = 0.125
        {-2, 10, 0, 20, -3, true, 40, -12}, // (20 - 10) x 4, -3 x 4
        {-6, 0, 0, 511, -512, true, 32704, -32768},
        {-6, 0, 0, 512, 0, false, 0, 0},  // 32768: beyond a record
        {-6, 0, 0, 0, -513, false, 0, 0}, // -32832
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zoom 2^" << c.exponent << " at " << c.pointerX << ", " << c.pointerY);
        SetZoom(c.exponent, c.shiftX, c.shiftY);
        RecordPixel found{7, 7};
        ASSERT_EQ(RecordPixelAt(WindowPixel{c.pointerX, c.pointerY}, found), c.placed);
        if (!c.placed) {
            EXPECT_EQ(found.x, 7) << "left alone";
            continue;
        }
        EXPECT_EQ(found.x, c.recordX);
        EXPECT_EQ(found.y, c.recordY);
        WindowPixel drawn = RecordWindowPixel(found);
        long long halfScale = c.exponent > 0 ? (1LL << c.exponent) / 2 : 0;
        EXPECT_LE(std::llabs(drawn.x - c.pointerX), halfScale);
        EXPECT_LE(std::llabs(drawn.y - c.pointerY), halfScale);
    }
}

TEST_F(ViewZoom, DragVelocityIsTheVectorInSimulatedPixelsTimesSpeedScale) {
    struct Case {
        int exponent;
        double shiftX, shiftY;
        int pointerX, pointerY;
        double vx, vy;
    };
    // The record at (10, 20); SpeedScale 10.
    const Case cases[] = {
        {0, 0, 0, 70, 10, 600.0, -100.0},
        {0, 30, -5, 70, 10, 300.0, -50.0},      // drawn at (40, 15)
        {2, 0, 0, 60, 60, 50.0, -50.0},         // drawn at (40, 80): (20, -20) / 4
        {2, 0, 0, 41, 80, 2.5, 0.0},            // a screen pixel is a quarter of one
        {-1, 0, 0, 15, 0, 200.0, -200.0},       // drawn at (5, 10): (10, -10) x 2
        {-6, -1, 0, -1, 0, 0.0, 0.0},           // drawn at (-1, 0): no vector
        {-6, 0, 0, 100, 100, 64000.0, 64000.0}, // drawn at (0, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zoom 2^" << c.exponent << " to " << c.pointerX << ", " << c.pointerY);
        SetZoom(c.exponent, c.shiftX, c.shiftY);
        ParticleRecord record{};
        record.x = 10;
        record.y = 20;
        SetDraggedVelocity(&record, WindowPixel{c.pointerX, c.pointerY});
        EXPECT_EQ(record.vx, c.vx);
        EXPECT_EQ(record.vy, c.vy);
    }
    SetZoom(0, 0, 0);
    ParticleRecord dragged{};
    ParticleRecord given{};
    dragged.x = given.x = -3;
    dragged.y = given.y = 7;
    SimulationSettings.SpeedScale = 0.1;
    SetDraggedVelocity(&dragged, WindowPixel{31, -40});
    SetParticleVelocity(&given, 31, -40);
    EXPECT_EQ(dragged.vx, given.vx) << "unzoomed: the same bits";
    EXPECT_EQ(dragged.vy, given.vy);
}

} // namespace
