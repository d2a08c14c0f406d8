// Following in a real view, with runs prepared by hand: each frame keeps the heaviest body or the
// centre of mass at the view's centre, animated pictures leave nothing behind as the offset
// moves, trails show the motion relative to the followed point, and recentring and Fit All end
// following.
#include "display/frame_drawing.h"
#include "display/sprite_catalogue.h"
#include "display/view_follow.h"
#include "display/view_notices.h"
#include "display/view_pixels.h"
#include "display/zoom_commands.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "model/simulation_settings.h"
#include "platform/simulated_input.h"
#include "tests/display/display_fixture.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

int followEndedNotices = 0;

class Follow : public DisplayTest {
  protected:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 150;
    void SetUp() override {
        DisplayTest::SetUp();
        ResizeView(WIDTH, HEIGHT);
        ClearView();
        followEndedNotices = 0;
        ViewNotices.followEnded = [] { ++followEndedNotices; };
    }
    void TearDown() override {
        ViewNotices.followEnded = nullptr;
        DisplayTest::TearDown();
    }
    // Three bodies in motion, the two heavier ones of equal mass, and a heavier one lost to nan.
    void PrepareBodies() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        PrepareFrames({{SPRITE_RED, 10.0, 10.0, 3.0, 1.0},
                       {SPRITE_GREEN, 70.0, 20.0, -2.0, 2.0},
                       {SPRITE_BLUE, 40.0, 50.0, 1.0, -1.0},
                       {SPRITE_YELLOW, nan, 0.0, 0.0, 0.0}});
        const double masses[] = {1.0, 5.0, 5.0, 100.0};
        for (int i = 0; i < 4; ++i) {
            IntegratorState.Mass[i] = masses[i];
        }
        DisplaySnapshot.picturesLoaded.Publish(1);
        SimulationSettings.SnapshotValid = 1;
    }
    static void DrawFrameAt(double time) {
        IntegratorState.OutputTime = time;
        DrawFrame();
    }
    // Where the frame's map draws particle i's picture (its top-left corner).
    static WindowPixel PictureAt(int i) {
        return SpritePlacement(SnapshotPosition(i), DisplaySnapshot.bitmapInfo[i]);
    }

  public:
    void Mouse(UINT message, int x, int y, WPARAM keyState) {
        SimulateMouseInput(view, message, x, y, keyState);
        PumpPendingMessages();
    }
};

const int FOLLOWED_PARTICLE_SPRITES[] = {SPRITE_RED, SPRITE_GREEN, SPRITE_BLUE};

// The followed point: the first of the two equal heaviest (the nan one left out), and the centre
// of mass of the three finite ones, at t = 2.
TEST_F(Follow, EachFrameKeepsTheFollowedPointAtTheCentreAndAnimateLeavesNothingBehind) {
    struct Case {
        int mode;
        double x, y; // the followed point at t = 2
    };
    const Case cases[] = {
        {CMD_FOLLOW_HEAVIEST, 66.0, 24.0},
        {CMD_FOLLOW_CENTRE_OF_MASS, (16.0 + 5.0 * 66.0 + 5.0 * 42.0) / 11.0,
         (12.0 + 5.0 * 24.0 + 5.0 * 48.0) / 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        PrepareBodies();
        SimulationSettings.FollowMode = c.mode;
        FillView(BLACK_PIXEL);
        for (double t : {0.0, 1.0, 2.0}) {
            DrawFrameAt(t);
        }
        SimPosition point{};
        ASSERT_TRUE(FollowedPoint(c.mode, point));
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
        WindowPixel centre = RunWindowPixel(point);
        EXPECT_LE(std::abs(centre.x - WIDTH / 2), 1) << centre.x;
        EXPECT_LE(std::abs(centre.y - HEIGHT / 2), 1) << centre.y;
        // Only the last frame's pictures: every earlier one was erased where it was drawn.
        Canvas expected(WIDTH, HEIGHT, BLACK_PIXEL);
        for (int i = 0; i < 3; ++i) {
            WindowPixel at = PictureAt(i);
            expected.Opaque(LookupSprite(FOLLOWED_PARTICLE_SPRITES[i]), at.x, at.y);
        }
        ExpectView(expected);
        FreeWorkingArrays();
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}

TEST_F(Follow, TrailsShowTheMotionRelativeToTheHeaviestBody) {
    PrepareBodies();
    SimulationSettings.FollowMode = CMD_FOLLOW_HEAVIEST;
    SelectDrawMode(1);
    FillView(BLACK_PIXEL);
    Canvas expected(WIDTH, HEIGHT, BLACK_PIXEL);
    for (double t : {0.0, 1.0, 2.0, 3.0}) {
        DrawFrameAt(t);
        for (int i = 0; i < 3; ++i) {
            WindowPixel at = PictureAt(i);
            expected.Transparent(LookupSprite(FOLLOWED_PARTICLE_SPRITES[i]), at.x, at.y);
        }
        EXPECT_EQ(PictureAt(1).x, WIDTH / 2 - 4) << "the heaviest body stays at the centre";
        EXPECT_EQ(PictureAt(1).y, HEIGHT / 2 - 4);
    }
    ExpectView(expected);
}

// Each ends following at once (the notice tells the menu), and later frames keep the offset it
// left: the recentring's, or Fit All's none.
TEST_F(Follow, RecentringAndFitAllEndFollowing) {
    struct Case {
        const char* name;
        std::function<void(Follow&)> end;
        int offsetX, offsetY; // the offset afterwards, relative to the followed one
        bool relative;
    };
    const Case cases[] = {
        {"right click", [](Follow& f) { f.Mouse(WM_RBUTTONDOWN, 130, 60, MK_RBUTTON); }, -30, 15,
         true},
        {"Fit All", [](Follow&) { FitAllInView(); }, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareBodies();
        SimulationSettings.FollowMode = CMD_FOLLOW_HEAVIEST;
        followEndedNotices = 0;
        DrawFrameAt(0.0);
        int followedX = SimulationSettings.ViewOffset.x;
        int followedY = SimulationSettings.ViewOffset.y;
        c.end(*this);
        EXPECT_EQ(SimulationSettings.FollowMode, CMD_FOLLOW_OFF);
        EXPECT_EQ(followEndedNotices, 1);
        DrawFrameAt(1.0);
        DrawFrameAt(2.0);
        EXPECT_EQ(SimulationSettings.ViewOffset.x, (c.relative ? followedX : 0) + c.offsetX);
        EXPECT_EQ(SimulationSettings.ViewOffset.y, (c.relative ? followedY : 0) + c.offsetY);
        c.end(*this);
        EXPECT_EQ(followEndedNotices, 1) << "no notice once following is off";
        FreeWorkingArrays();
        FreeDisplaySnapshot();
        FreeParticleList();
        RestoreDefaultSettings();
        ResizeView(WIDTH, HEIGHT);
        ClearView();
    }
}

} // namespace
