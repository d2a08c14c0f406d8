// Whole runs on a real simulation thread that draws into the view and queries the draw-mode box
// across threads: the last frame on screen, the written-back positions, and stop requests seen
// after a cycle and at a frame.
#include "display/display_hooks.h"
#include "display/frame_drawing.h"
#include "display/sprite_catalogue.h"
#include "display/view_pixels.h"
#include "integrator/display_snapshot.h"
#include "integrator/run_hooks.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "platform/window_messages.h"
#include "tests/display/display_fixture.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SimulationRun : public DisplayTest {
  protected:
    // Two Light particles 30 pixels apart with velocities close to a circular orbit, placed in
    // Vector mode: a bound pair whose time steps stay small, so a run goes on for as long as a
    // test wants.
    void PlaceOrbitingPair() {
        SimulationSettings.ParticleTarget = 2;
        SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
        Drag(30, 30, 30, 43); // velocity (0, 130)
        Drag(60, 30, 60, 17); // velocity (0, -130)
    }
    void Drag(int x, int y, int toX, int toY) {
        SimulateMouseInput(view, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        SimulateMouseInput(view, WM_LBUTTONUP, toX, toY, 0);
        PumpPendingMessages();
    }
    // Each record holds the pixel of its particle's last predicted position.
    void ExpectRecordsHoldTheSnapshot() {
        const ParticleRecord* record = ParticleListHead;
        for (int k = 0; k < DisplaySnapshot.count; ++k) {
            EXPECT_EQ(record->x, RecordCoordinate(ReadSnapshotValue(DisplaySnapshot.x, k))) << k;
            EXPECT_EQ(record->y, RecordCoordinate(ReadSnapshotValue(DisplaySnapshot.y, k))) << k;
            record = record->next;
        }
    }
    // The balls alone on black, where the last frame drew them.
    void ExpectBallsAt(const POINT (&centres)[2]) {
        Canvas expected(viewWidth, viewHeight, BLACK_PIXEL);
        for (const POINT& centre : centres) {
            expected.Opaque(LookupSprite(SPRITE_RED), centre.x - 4, centre.y - 4);
        }
        ExpectView(expected);
    }
    static constexpr POINT PLACED[2] = {{30, 30}, {60, 30}};
};

TEST_F(SimulationRun, RunDrawsItsFramesAndLeavesTheFinalPositionsInTheRecords) {
    SimulationSettings.OutputInterval = 0.001;
    SimulationSettings.Duration = 0.02;
    StartSimulationThread();
    PlaceOrbitingPair();
    ASSERT_TRUE(PumpUntilThreadEnded());
    EXPECT_GE(BoxQueries, 10) << "one draw-mode query per frame, answered by this thread";
    ExpectRecordsHoldTheSnapshot();
    POINT last[2];
    for (int k = 0; k < 2; ++k) {
        last[k] = {ToPixel(ReadSnapshotValue(DisplaySnapshot.x, k)),
                   ToPixel(ReadSnapshotValue(DisplaySnapshot.y, k))};
    }
    EXPECT_GT(last[1].y, 30 + 1) << "the older particle moved down";
    ExpectBallsAt(last);
}

TEST_F(SimulationRun, StopSeenAfterACycleDrawsNoFurtherFrame) {
    SimulationSettings.OutputInterval = 1e9; // no second frame: only cycles follow the first
    SimulationSettings.Duration = 1e10;
    StartSimulationThread();
    PlaceOrbitingPair();
    ASSERT_TRUE(PumpMessagesUntil([] { return BoxQueries >= 1; }));
    PumpMessagesUntil([] { return false; }, 50);
    SimulationSettings.StopFlag = 1;
    ASSERT_TRUE(PumpUntilThreadEnded());
    EXPECT_EQ(BoxQueries, 1);
    EXPECT_NE(ReadSnapshotValue(DisplaySnapshot.y, 0), 30.0) << "the cycles predicted further";
    ExpectRecordsHoldTheSnapshot();
    ExpectBallsAt(PLACED);
}

TEST_F(SimulationRun, StopSeenAtAFrameDrawsNothingMore) {
    // At the third query the stop arrives and the view is painted over: it must stay so.
    OnBoxQuery = [this] {
        if (BoxQueries == 3) {
            SimulationSettings.StopFlag = 1;
            FillView(GREY_PIXEL);
        }
    };
    StartSimulationThread();
    PlaceOrbitingPair();
    ASSERT_TRUE(PumpUntilThreadEnded());
    EXPECT_EQ(BoxQueries, 3);
    ExpectView(Canvas(viewWidth, viewHeight, GREY_PIXEL));
    ExpectRecordsHoldTheSnapshot();
}

// Repaints from the start of a large run on: until the run has loaded its pictures the view
// draws from the records, so no paint reads a picture element the run is still writing (the
// thread checker watches the snapshot's picture arrays here).
TEST_F(SimulationRun, RepaintsWhileTheRunLoadsItsPicturesReadOnlyWhatIsWritten) {
    constexpr int particles = 1200;
    SimulationSettings.ParticleTarget = particles;
    for (int k = 0; k < particles; ++k) {
        CreateParticleRecord(static_cast<std::int16_t>(k % viewWidth),
                             static_cast<std::int16_t>(k / viewWidth * 3), LookupSprite(1 + k % 8));
    }
    StartSimulationThread();
    int paintsDuringTheStart = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (BoxQueries == 0 && std::chrono::steady_clock::now() < deadline) {
        bool starting = SimulationSettings.SnapshotValid != 0;
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
        paintsDuringTheStart += starting && BoxQueries == 0 ? 1 : 0;
        PumpPendingMessages();
    }
    ASSERT_GT(BoxQueries, 0) << "the run drew its first frame";
    EXPECT_GT(paintsDuringTheStart, 0) << "the view was painted while the run started";
    SimulationSettings.StopFlag = 1;
    ASSERT_TRUE(PumpUntilThreadEnded(60000));
}

// The run's focus change comes between its count of the particles and its snapshot: held there
// until the test has clicked.
std::atomic<bool> runCounted{false};
std::atomic<bool> clicked{false};
void HoldAfterTheCount() {
    runCounted = true;
    for (int waited = 0; !clicked && waited < 5000; ++waited) {
        Sleep(1);
    }
    FocusMainWindow();
}

TEST_F(SimulationRun, ClickAfterTheTargetRoseWhileTheRunTakesItsParticlesPlacesNothing) {
    SimulationSettings.ParticleTarget = 1;
    SimulationSettings.Duration = 0.005;
    runCounted = false;
    clicked = false;
    RunHooks.focusMainWindow = HoldAfterTheCount;
    StartSimulationThread();
    Drag(30, 30, 30, 30);
    ASSERT_TRUE(PumpMessagesUntil([] { return runCounted.load(); }));
    SimulationSettings.ParticleTarget = 3; // as Setup's OK stores it, while the run starts
    Drag(60, 30, 60, 30);
    clicked = true;
    ASSERT_TRUE(PumpUntilThreadEnded());
    EXPECT_EQ(SimulationSettings.PlacedCount, 1) << "the run had counted one particle";
    EXPECT_EQ(DisplaySnapshot.count, 1);
    EXPECT_EQ(ParticleListHead->y, 30);
    EXPECT_LT(ParticleListHead->x, 45) << "the run moved the particle placed first";
}

} // namespace
