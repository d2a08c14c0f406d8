// The zoom in a real view: the wheel through the toolkit zooms about the pointer and redraws,
// clicks and drags under zoom, recentring at any zoom, Fit All over records and over a run.
#include "display/display_windows.h"
#include "display/frame_drawing.h"
#include "display/simulation_view.h"
#include "display/sprite_catalogue.h"
#include "display/view_pixels.h"
#include "display/view_zoom.h"
#include "display/zoom_commands.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "tests/display/display_fixture.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class Zoom : public DisplayTest {
  protected:
    void Wheel(int x, int y, int delta) {
        SimulateMouseWheel(view, x, y, delta, 0);
        PumpPendingMessages();
    }
    void Mouse(UINT message, int x, int y, WPARAM keyState) {
        SimulateMouseInput(view, message, x, y, keyState);
        PumpPendingMessages();
    }
    static int Exponent() { return SimulationSettings.ViewZoom.exponent; }
    // A prepared run that the view shows (its pictures loaded, its thread, none, alive), with
    // its first frame drawn: the snapshot holds the positions.
    void PrepareShownRun(const std::vector<Particle>& particles) {
        PrepareFrames(particles);
        DisplaySnapshot.picturesLoaded.Publish(1);
        SimulationSettings.SnapshotValid = 1;
        DrawFrame();
    }
    // Where the run's particle i is drawn: the middle of its picture.
    static WindowPixel RunPixel(int i) {
        const BITMAP& info = DisplaySnapshot.bitmapInfo[i];
        WindowPixel at = SpritePlacement(SnapshotPosition(i), info);
        return WindowPixel{at.x + info.bmWidth / 2, at.y + info.bmHeight / 2};
    }
    // Every record's whole picture lies inside the view.
    void ExpectRecordsInside() {
        ForEachPlacedRecord(SimulationSettings.PlacedCount, [this](int k, const ParticleRecord* r) {
            WindowPixel at = RecordWindowPixel(RecordPixelOf(*r));
            int left = at.x - r->bitmapInfo.bmWidth / 2;
            int top = at.y - r->bitmapInfo.bmHeight / 2;
            EXPECT_GE(left, 0) << "record " << k;
            EXPECT_LE(left + r->bitmapInfo.bmWidth, viewWidth) << "record " << k;
            EXPECT_GE(top, 0) << "record " << k;
            EXPECT_LE(top + r->bitmapInfo.bmHeight, viewHeight) << "record " << k;
        });
    }
};

// The record's point stays under the pointer as the wheel zooms in and out about it, within
// range; finer turns add up to a notch; every change clears the view and repaints the records.
TEST_F(Zoom, WheelZoomsAboutThePointerAndRepaints) {
    StartSimulationThread();
    ASSERT_TRUE(PlaceGivenParticle(30, 20, 0.0, 0.0, 1.0, SPRITE_RED));
    ParticleRecord& record = *ParticleListHead;
    struct Step {
        int delta;
        int exponent;
    };
    const Step steps[] = {{WHEEL_DELTA, 1},
                          {3 * WHEEL_DELTA, 4},
                          {9 * WHEEL_DELTA, 6},
                          {-2 * WHEEL_DELTA, 4},
                          {60, 4},
                          {60, 5},
                          {-10 * WHEEL_DELTA, -5},
                          {-3 * WHEEL_DELTA, -6}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.delta);
        Wheel(30, 20, step.delta);
        EXPECT_EQ(Exponent(), step.exponent);
        WindowPixel at = RecordWindowPixel(RecordPixelOf(record));
        EXPECT_EQ(at.x, 30);
        EXPECT_EQ(at.y, 20);
    }
    Wheel(30, 20, 12 * WHEEL_DELTA); // back to 64: x 2^12, exact
    ASSERT_EQ(Exponent(), 6);

    // About another point: what was drawn there stays, the record moves away from it.
    Wheel(30, 20, -6 * WHEEL_DELTA);
    ASSERT_EQ(Exponent(), 0);
    FillView(GREY_PIXEL);
    Wheel(40, 30, WHEEL_DELTA);
    Canvas zoomedIn(viewWidth, viewHeight, BLACK_PIXEL);
    zoomedIn.Transparent(LookupSprite(SPRITE_RED), 20 - 4, 10 - 4); // 40 - 2 x 10, 30 - 2 x 10
    ExpectView(zoomedIn);
    RecordPixel under{};
    ASSERT_TRUE(RecordPixelAt(WindowPixel{40, 30}, under));
    EXPECT_EQ(under.x, 40);
    EXPECT_EQ(under.y, 30);
}

TEST_F(Zoom, WheelDuringARunKeepsTheRunPointUnderThePointerWithViewOffset) {
    PrepareShownRun({{SPRITE_RED, 12.0, 9.0, 0.0, 0.0}, {SPRITE_BLUE, 40.0, 30.0, 0.0, 0.0}});
    SimulationSettings.ViewOffset.x = 7;
    SimulationSettings.ViewOffset.y = -4;
    WindowPixel start = RunPixel(0); // (19, 5)
    Wheel(start.x, start.y, 2 * WHEEL_DELTA);
    ASSERT_EQ(Exponent(), 2);
    WindowPixel now = RunPixel(0);
    EXPECT_EQ(now.x, start.x);
    EXPECT_EQ(now.y, start.y);
    EXPECT_EQ(SimulationSettings.ViewOffset.x, 7) << "the recentring is kept";
    WindowPixel other = RunPixel(1);
    EXPECT_EQ(other.x, start.x + 4 * 28);
    EXPECT_EQ(other.y, start.y + 4 * 21);
    Wheel(start.x, start.y, -2 * WHEEL_DELTA); // back to 1: the shift back to none
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftX, 0);
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftY, 0);
    now = RunPixel(0);
    EXPECT_EQ(now.x, start.x);
    EXPECT_EQ(now.y, start.y);
}

// A real run goes on drawing at the new scale: the change held the thread once and gave it back.
TEST_F(Zoom, WheelDuringARealRunHoldsTheThreadOnlyForTheChange) {
    SimulationSettings.ParticleTarget = 1;
    StartSimulationThread();
    ASSERT_TRUE(PlaceGivenParticle(30, 20, 0.0, 0.0, 1.0, SPRITE_RED)); // alone: stays put
    ASSERT_TRUE(PumpMessagesUntil(
        [] { return SimulationSettings.SnapshotValid.Acquire() != 0 && BoxQueries >= 2; }));
    Wheel(30, 20, WHEEL_DELTA);
    EXPECT_EQ(Exponent(), 1);
    EXPECT_EQ(SuspensionCount(), 0u);
    int frames = BoxQueries;
    ASSERT_TRUE(PumpMessagesUntil([frames] { return BoxQueries >= frames + 2; }));
    SuspendThread(SimulationThreadHandle);
    Canvas expected(viewWidth, viewHeight, BLACK_PIXEL);
    expected.Opaque(LookupSprite(SPRITE_RED), 30 - 4, 20 - 4);
    ExpectView(expected);
    ResumeThread(SimulationThreadHandle);
}

TEST_F(Zoom, ChangeDuringAVectorDragIsRefused) {
    SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
    StartSimulationThread();
    Mouse(WM_LBUTTONDOWN, 40, 30, MK_LBUTTON);
    Wheel(40, 30, WHEEL_DELTA);
    FitAllInView();
    EXPECT_EQ(Exponent(), 0);
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftX, 0);
    Mouse(WM_LBUTTONUP, 40, 30, 0);
}

// Zoomed in x 4 about (40, 28): the click finds the record pixel under it, the picture and the
// rubber band are drawn at its screen point, the velocity is the vector in simulated pixels.
TEST_F(Zoom, PlacementAndVectorDragUnderZoom) {
    SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
    StartSimulationThread();
    ZoomViewAt(WindowPixel{40, 28}, 2); // shift (-120, -84)
    PumpPendingMessages();
    ASSERT_EQ(Exponent(), 2);
    Mouse(WM_LBUTTONDOWN, 45, 30, MK_LBUTTON);
    ParticleRecord& record = *ParticleListHead;
    EXPECT_EQ(record.x, 41); // (45 + 120) / 4 = 41.25
    EXPECT_EQ(record.y, 29); // (30 + 84) / 4 = 28.5, up
    WindowPixel drawn = RecordWindowPixel(RecordPixelOf(record));
    EXPECT_EQ(drawn.x, 44);
    EXPECT_EQ(drawn.y, 32);
    Mouse(WM_MOUSEMOVE, 64, 12, MK_LBUTTON);
    Canvas expected(viewWidth, viewHeight, BLACK_PIXEL);
    expected.Opaque(LookupSprite(SPRITE_RED), 44 - 4, 32 - 4);
    expected.XorLine(64, 12, 44, 32);
    ExpectView(expected);
    Mouse(WM_LBUTTONUP, 64, 12, 0);
    EXPECT_EQ(record.vx, 50.0);  // 20 / 4 x 10
    EXPECT_EQ(record.vy, -50.0); // -20 / 4 x 10
}

// The clicked point goes to the centre of the 96 x 64 view, (48, 32), at x 4 and at x 1/4.
TEST_F(Zoom, RecentringBringsTheClickedPointToTheCentreAtAnyZoom) {
    struct Case {
        int exponent;
        double x, y; // the particle that is clicked
    };
    const Case cases[] = {{2, 12.0, 9.0}, {-2, 100.0, 40.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exponent);
        PrepareShownRun({{SPRITE_RED, c.x, c.y, 0.0, 0.0}});
        SimulationSettings.ViewOffset.x = 0;
        SimulationSettings.ViewOffset.y = 0;
        SimulationSettings.ViewZoom.exponent = c.exponent;
        SimulationSettings.ViewZoom.shiftX = 3;
        SimulationSettings.ViewZoom.shiftY = -4;
        WindowPixel clicked = RunPixel(0);
        Mouse(WM_RBUTTONDOWN, clicked.x, clicked.y, MK_RBUTTON);
        Mouse(WM_RBUTTONUP, clicked.x, clicked.y, 0);
        DrawFrame();
        Canvas centred(viewWidth, viewHeight, BLACK_PIXEL);
        centred.Opaque(LookupSprite(SPRITE_RED), 48 - 4, 32 - 4);
        ExpectView(centred);
        FreeWorkingArrays();
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}

TEST_F(Zoom, FitAllBringsFarRecordsIntoTheViewAndZoomsInOnNearOnes) {
    StartSimulationThread();
    ASSERT_TRUE(PlaceGivenParticle(40, 30, 0.0, 0.0, 1.0, SPRITE_RED));
    ASSERT_TRUE(PlaceGivenParticle(44, 32, 0.0, 0.0, 1.0, SPRITE_RED));
    FitAllInView();
    EXPECT_EQ(Exponent(), 4) << "a span of 4 x 16 + 8 fits 96, x 32 does not";
    ExpectRecordsInside();

    ASSERT_TRUE(PlaceGivenParticle(-600, 400, 0.0, 0.0, 1.0, SPRITE_BITMAP1));
    ASSERT_TRUE(PlaceGivenParticle(700, -300, 0.0, 0.0, 1.0, SPRITE_RED));
    FillView(GREY_PIXEL);
    FitAllInView();
    EXPECT_EQ(Exponent(), -5) << "1300 / 16 and the star's half are one pixel too many";
    ExpectRecordsInside();
    Canvas expected(viewWidth, viewHeight, BLACK_PIXEL); // cleared and repainted
    ForEachPlacedRecord(SimulationSettings.PlacedCount, [&expected](int, const ParticleRecord* r) {
        WindowPixel at = RecordWindowPixel(RecordPixelOf(*r));
        SpriteEntry sprite = LookupSprite(r->bitmapInfo.bmWidth == 8 ? SPRITE_RED : SPRITE_BITMAP1);
        expected.Transparent(sprite, at.x - r->bitmapInfo.bmWidth / 2,
                             at.y - r->bitmapInfo.bmHeight / 2);
    });
    PumpPendingMessages();
    ExpectView(expected);
}

TEST_F(Zoom, FitAllOverARunSkipsLostParticlesAndTakesViewOffsetIn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PrepareShownRun({{SPRITE_RED, -500.0, 300.0, 0.0, 0.0},
                     {SPRITE_BLUE, nan, 0.0, 0.0, 0.0},
                     {SPRITE_GREEN, 900.0, -200.0, 0.0, 0.0},
                     {SPRITE_YELLOW, 0.0, inf, 0.0, 0.0}});
    SimulationSettings.ViewOffset.x = 400;
    SimulationSettings.ViewOffset.y = -90;
    FitAllInView();
    EXPECT_EQ(Exponent(), -4) << "1400 / 16 + 8 fits 96, 1400 / 8 does not";
    EXPECT_EQ(SimulationSettings.ViewOffset.x, 0);
    EXPECT_EQ(SimulationSettings.ViewOffset.y, 0);
    for (int i : {0, 2}) {
        WindowPixel at = RunPixel(i);
        EXPECT_GE(at.x - 4, 0) << i;
        EXPECT_LE(at.x + 4, viewWidth) << i;
        EXPECT_GE(at.y - 4, 0) << i;
        EXPECT_LE(at.y + 4, viewHeight) << i;
    }
}

// Ten particles after their cluster scattered: seven still together far from the origin, three
// flung much farther apart. Not all fit even at 1/64: Fit All shows the seven, and zooming in as
// far as the wheel goes and back out keeps them where they were.
TEST_F(Zoom, FitAllAfterAScatterShowsTheLargestGroupAndZoomingKeepsIt) {
    const double groupX = 1.0e11;
    const double groupY = -4.0e10;
    std::vector<Particle> scattered = {{SPRITE_RED, 0.0, 0.0, 0.0, 0.0},
                                       {SPRITE_BLUE, -3.0e12, 1.0e9, 0.0, 0.0},
                                       {SPRITE_GREEN, 5.0e13, 7.0e12, 0.0, 0.0}};
    for (int k = 0; k < 7; ++k) {
        scattered.push_back(
            {SPRITE_YELLOW, groupX + 97.0 * (k - 3), groupY + 61.0 * (k % 3), 0.0, 0.0});
    }
    PrepareShownRun(scattered);
    auto shown = [this] {
        int inView = 0;
        for (int i = 0; i < DisplaySnapshot.count; ++i) {
            WindowPixel at = RunPixel(i);
            inView += at.x >= 0 && at.x < viewWidth && at.y >= 0 && at.y < viewHeight;
        }
        return inView;
    };
    auto lit = [this] {
        std::vector<COLORREF> pixels = ViewPixels();
        return std::count_if(pixels.begin(), pixels.end(),
                             [](COLORREF c) { return c != BLACK_PIXEL; });
    };
    FitAllInView();
    PumpPendingMessages();
    EXPECT_EQ(Exponent(), ZOOM_EXPONENT_MIN);
    EXPECT_EQ(shown(), 7);
    EXPECT_GT(lit(), 0);
    std::vector<WindowPixel> before;
    for (int i = 0; i < DisplaySnapshot.count; ++i) {
        before.push_back(RunPixel(i));
    }
    ZoomViewAt(WindowPixel{48, 32}, 12);
    ASSERT_EQ(Exponent(), ZOOM_EXPONENT_MAX);
    ZoomViewAt(WindowPixel{48, 32}, -12);
    PumpPendingMessages();
    for (int i = 0; i < DisplaySnapshot.count; ++i) {
        EXPECT_EQ(RunPixel(i).x, before[i].x) << i;
        EXPECT_EQ(RunPixel(i).y, before[i].y) << i;
    }
    EXPECT_GT(lit(), 0);
}

TEST_F(Zoom, FitAllWithNothingShownGoesBackToZoomOne) {
    SimulationSettings.ViewZoom.exponent = 3;
    SimulationSettings.ViewZoom.shiftX = -77;
    SimulationSettings.ViewZoom.shiftY = 12;
    SimulationSettings.ViewOffset.x = 5;
    FitAllInView();
    EXPECT_EQ(Exponent(), 0);
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftX, 0);
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftY, 0);
    EXPECT_EQ(SimulationSettings.ViewOffset.x, 0);
}

} // namespace
