// The simulation view's procedure under real input, with a real simulation thread: the paint
// branches through the phases of a run, vector placement and its rubber band, refused clicks and
// recentring.
#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/sprite_catalogue.h"
#include "display/view_pixels.h"
#include "display/view_state.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "tests/display/display_fixture.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

namespace {

class SimulationView : public DisplayTest {
  protected:
    // Pumps after each event, so the view has handled it before the caller checks anything.
    // Another target lets an event start over a different window, with the coordinates given
    // relative to that window.
    void Mouse(UINT message, int x, int y, WPARAM keyState, HWND target = nullptr) {
        SimulateMouseInput(target != nullptr ? target : view, message, x, y, keyState);
        PumpPendingMessages();
    }
    void Click(int x, int y) {
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y, 0);
    }
    // Paints the whole view over a grey one, so that what the paint leaves alone stays grey.
    void PaintOverGrey() {
        FillView(GREY_PIXEL);
        // FALSE asks for no background erase, which would cover the grey; UpdateWindow then has
        // the paint done before it returns, so the pixels can be read at once.
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
    }
    // Acquire order matters because the simulation thread raises the flag: once it is seen set,
    // what that thread wrote before it can be read here.
    static bool SnapshotReady() { return SimulationSettings.SnapshotValid.Acquire() != 0; }
};

TEST_F(SimulationView, PaintFollowsThePhasesOfARun) {
    SimulationSettings.ParticleTarget = 2;
    // Long enough that the run is still going when it is suspended, however loaded the machine;
    // ended below by a Duration already passed.
    SimulationSettings.Duration = 1e5;
    StartSimulationThread();
    PaintOverGrey();
    ExpectView(Canvas(viewWidth, viewHeight, BLACK_PIXEL)); // no particles: black

    SimulationSettings.SpriteCode = SPRITE_BITMAP1;
    Click(20, 20);
    PaintOverGrey();
    Canvas placing(viewWidth, viewHeight, GREY_PIXEL);
    placing.Transparent(LookupSprite(SPRITE_BITMAP1), 20 - 9, 20 - 9);
    ExpectView(placing); // placing: the records through their masks

    SimulationSettings.SpriteCode = SPRITE_BLUE;
    Click(70, 40);
    ASSERT_TRUE(PumpMessagesUntil([] { return SnapshotReady() && BoxQueries >= 2; }));
    SuspendThread(SimulationThreadHandle);
    SimulationSettings.ViewOffset.x = 6;
    SimulationSettings.ViewOffset.y = -3;
    PaintOverGrey();
    Canvas running(viewWidth, viewHeight, GREY_PIXEL);
    const int sprites[2] = {SPRITE_BLUE, SPRITE_BITMAP1}; // newest first
    for (int i = 0; i < 2; ++i) {
        SpriteEntry sprite = LookupSprite(sprites[i]);
        WindowPixel at = SpritePlacement(SnapshotPosition(i), sprite.bitmapInfo);
        running.Transparent(sprite, at.x, at.y);
    }
    ExpectView(running); // running or suspended: the snapshot, shifted by ViewOffset
    SimulationSettings.Duration = 0.0;
    ResumeThread(SimulationThreadHandle);

    ASSERT_TRUE(PumpUntilThreadEnded());
    PaintOverGrey();
    Canvas ended(viewWidth, viewHeight, GREY_PIXEL);
    const ParticleRecord* record = ParticleListHead;
    for (int sprite : sprites) {
        ended.Transparent(LookupSprite(sprite), record->x - (sprite == SPRITE_BLUE ? 4 : 9),
                          record->y - (sprite == SPRITE_BLUE ? 4 : 9));
        record = record->next;
    }
    ExpectView(ended); // ended: the records at their final positions, without the offset
}

TEST_F(SimulationView, VectorPlacementHoldsTheThreadOnceAndLeavesOneLine) {
    // With a target of one, the button press alone reaches the count. Only the suspension keeps
    // the run from taking the particle before the release has given it a velocity.
    SimulationSettings.ParticleTarget = 1;
    SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
    StartSimulationThread();
    Mouse(WM_LBUTTONDOWN, 40, 30, MK_LBUTTON);
    EXPECT_EQ(SuspensionCount(), 1u);
    EXPECT_EQ(GetCapture(), view);
    Mouse(WM_MOUSEMOVE, 60, 40, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 75, 12, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 70, 10, MK_LBUTTON);
    EXPECT_FALSE(SnapshotReady()) << "the run waits for the velocity";
    Canvas oneLine(viewWidth, viewHeight, BLACK_PIXEL);
    oneLine.Opaque(LookupSprite(SPRITE_RED), 36, 26);
    // XOR drawn twice restores the pixels, which is how each move can remove the line before it.
    // The direction counts: the end point is left out, so the particle's own pixel (40, 30) stays
    // as the picture drew it.
    oneLine.XorLine(70, 10, 40, 30);
    ExpectView(oneLine); // every earlier line erased, the last one kept

    // All placed but no snapshot yet: a paint draws the records.
    Canvas dragging(viewWidth, viewHeight, GREY_PIXEL);
    dragging.Transparent(LookupSprite(SPRITE_RED), 36, 26);
    // Painting over grey also removes the rubber band, and the expected canvas has none: a paint
    // does not bring the line back.
    PaintOverGrey();
    ExpectView(dragging);

    Mouse(WM_LBUTTONUP, 70, 10, 0);
    // Ten units of velocity per pixel dragged: (70 - 40) * 10 = 300 and (10 - 30) * 10 = -200.
    EXPECT_EQ(ParticleListHead->vx, 300.0);
    EXPECT_EQ(ParticleListHead->vy, -200.0);
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_TRUE(PumpMessagesUntil(SnapshotReady)) << "the run starts after the release";
    EXPECT_EQ(SuspensionCount(), 0u);
}

TEST_F(SimulationView, VectorReleaseSetsTheVelocityWithoutMovementWithShiftOrOutsideTheView) {
    struct Case {
        const char* what;
        WPARAM moveKeys; // 0: no movement
        bool outside;
        int releaseX, releaseY;
        bool lineShown;
    };
    // Shift or Ctrl during the move suppresses the line but not the velocity, which comes from the
    // release point: (50, 50) gives (100, 200). The release outside gives (2600, 1700), while the
    // line still ends at the last move, (50, 50).
    const Case cases[] = {
        {"no movement", 0, false, 40, 30, false},
        {"Shift held", MK_LBUTTON | MK_SHIFT, false, 50, 50, false},
        {"Ctrl held", MK_LBUTTON | MK_CONTROL, false, 50, 50, false},
        {"released outside the view", MK_LBUTTON, true, 300, 200, true},
    };
    // Kept above the number of cases, so the count is never reached and no run starts to draw or
    // to take the records. Each case then finds its own particle at the head of the list.
    SimulationSettings.ParticleTarget = 10;
    SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
    StartSimulationThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the picture and line of the case before, so each comparison starts from black.
        ClearView();
        Mouse(WM_LBUTTONDOWN, 40, 30, MK_LBUTTON);
        if (c.moveKeys != 0) {
            Mouse(WM_MOUSEMOVE, 50, 50, c.moveKeys);
        }
        if (c.outside) {
            // Over the main window, beyond the view's right edge: the capture brings it back.
            Mouse(WM_LBUTTONUP, c.releaseX, c.releaseY, 0, mainWindow);
        } else {
            Mouse(WM_LBUTTONUP, c.releaseX, c.releaseY, 0);
        }
        EXPECT_EQ(ParticleListHead->vx, (c.releaseX - 40) * 10.0);
        EXPECT_EQ(ParticleListHead->vy, (c.releaseY - 30) * 10.0);
        EXPECT_EQ(SuspensionCount(), 0u);
        EXPECT_EQ(GetCapture(), nullptr);
        Canvas expected(viewWidth, viewHeight, BLACK_PIXEL);
        expected.Opaque(LookupSprite(SPRITE_RED), 36, 26);
        if (c.lineShown) {
            expected.XorLine(50, 50, 40, 30);
        }
        ExpectView(expected);
    }
}

TEST_F(SimulationView, VectorPlacementEndedFromOutsideGivesTheSuspensionBack) {
    // Two particles are placed below; a target of three keeps the run waiting, so the suspension
    // count reflects the drags alone.
    SimulationSettings.ParticleTarget = 3;
    SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
    StartSimulationThread();
    Mouse(WM_LBUTTONDOWN, 40, 30, MK_LBUTTON);
    EXPECT_EQ(SuspensionCount(), 1u);
    EndVectorPlacement(); // what Terminate does before it frees the records
    EXPECT_EQ(SuspensionCount(), 0u);
    EXPECT_EQ(GetCapture(), nullptr);
    // These late events must find no placement in progress: the move may start no new line and the
    // release may neither set a velocity nor resume the thread again.
    Mouse(WM_MOUSEMOVE, 60, 40, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 60, 40, 0);
    EXPECT_EQ(ParticleListHead->vx, 0.0) << "the ended placement takes no velocity";
    EXPECT_EQ(SuspensionCount(), 0u);

    // The mouse taken away mid-drag: no release will come, the vector last shown is kept.
    Mouse(WM_LBUTTONDOWN, 40, 30, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 60, 40, MK_LBUTTON);
    // Windows tells the view of its lost capture while SetCapture runs, so the checks need no
    // pumping. The last move supplies the velocity: (60 - 40) * 10 and (40 - 30) * 10.
    SetCapture(mainWindow);
    EXPECT_EQ(SuspensionCount(), 0u);
    EXPECT_EQ(ParticleListHead->vx, 200.0);
    EXPECT_EQ(ParticleListHead->vy, 100.0);
    ReleaseCapture();
}

TEST_F(SimulationView, RefusedClicksOnlyMoveTheFocus) {
    SimulationSettings.ParticleTarget = 1;
    Click(20, 20); // no simulation thread
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(GetFocus(), mainWindow);
    // Puts the focus back so that the check at the end cannot pass merely through what the first
    // click did.
    SetFocus(view);

    StartSimulationThread();
    Click(20, 20);
    ASSERT_EQ(SimulationSettings.PlacedCount, 1);
    // The target may be raised only after this wait. Before the run has its snapshot, room below
    // the target could let the last click place a particle.
    ASSERT_TRUE(PumpMessagesUntil(SnapshotReady));
    Click(40, 20); // the target is reached
    SimulationSettings.ParticleTarget = 5;
    Click(60, 20); // the run has taken its particles
    EXPECT_EQ(SimulationSettings.PlacedCount, 1);
    EXPECT_EQ(GetFocus(), mainWindow);
}

TEST_F(SimulationView, RightClickRecentresOnlyWhileASnapshotExists) {
    ResizeView(640, 480);
    auto allPixels = [this](COLORREF colour) {
        for (COLORREF pixel : ViewPixels()) {
            if (pixel != colour) {
                return false;
            }
        }
        return true;
    };
    FillView(GREY_PIXEL);
    Mouse(WM_RBUTTONDOWN, 400, 100, MK_RBUTTON);
    EXPECT_EQ(SimulationSettings.ViewOffset.x, 0) << "before any run";
    EXPECT_TRUE(allPixels(GREY_PIXEL));

    // Set by hand with no thread running, which shows that the flag alone decides whether a right
    // click recentres.
    SimulationSettings.SnapshotValid = 1;
    Mouse(WM_RBUTTONDOWN, 400, 100, MK_RBUTTON);
    // The offset moves by the centre minus the click: 320 - 400 = -80 and 240 - 100 = 140.
    EXPECT_EQ(SimulationSettings.ViewOffset.x, -80);
    EXPECT_EQ(SimulationSettings.ViewOffset.y, 140);
    EXPECT_TRUE(allPixels(BLACK_PIXEL));
    FillView(GREY_PIXEL);
    // A click on the centre adds (0, 0). That the offset stays (-80, 140) shows that clicks
    // accumulate; replacing the offset would reset it to zero.
    Mouse(WM_RBUTTONDOWN, 320, 240, MK_RBUTTON);
    EXPECT_EQ(SimulationSettings.ViewOffset.x, -80) << "the centre changes nothing";
    EXPECT_EQ(SimulationSettings.ViewOffset.y, 140);
    EXPECT_TRUE(allPixels(BLACK_PIXEL)) << "but still blackens the view";
}

} // namespace
