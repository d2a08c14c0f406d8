// Frames drawn into a real view from runs prepared by hand: the placement of the pictures, the
// first erase, the draw-mode switches, a stop seen at a frame, and hostile positions.
#include "display/frame_drawing.h"
#include "display/sprite_catalogue.h"
#include "integrator/display_snapshot.h"
#include "integrator/integrator_state.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using FrameDrawing = DisplayTest;

TEST_F(FrameDrawing, AnimateErasesThePreviousBlockAndCopiesThePictureAtItsPixel) {
    struct Case {
        int offsetX, offsetY;
        double x, y;
        int eraseLeft, eraseTop; // the first frame's previous position is (0, 0)
        int left, top;
    };
    // A picture's corner is the coordinate plus 0.5 cut towards zero, plus the offset, less 4 for
    // half of the 8-pixel picture. So 10.5 gives 11 and top 7, -1.2 gives 0 and left -4, and 50.0
    // with offset 30 gives 80 and left 76.
    const Case cases[] = {
        {0, 0, 10.4, 10.5, -4, -4, 6, 7},     // columns 6 to 13, rows 7 to 14
        {30, 20, 50.0, 40.0, 26, 16, 76, 56}, // erase centred on ViewOffset
        {0, 0, -1.2, -1.6, -4, -4, -4, -5},   // pixels 0 and -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("particle at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        PrepareFrames({{SPRITE_YELLOW, c.x, c.y, 0.0, 0.0}});
        SimulationSettings.ViewOffset.x = c.offsetX;
        SimulationSettings.ViewOffset.y = c.offsetY;
        FillView(GREY_PIXEL);
        DrawFrame();
        Canvas expected(viewWidth, viewHeight, GREY_PIXEL);
        // The erase comes before the picture: in the third case they overlap, and the picture
        // covers rows 0 to 2 of the erased corner, leaving only row 3 black.
        expected.Fill(c.eraseLeft, c.eraseTop, 8, 8, BLACK_PIXEL);
        expected.Opaque(LookupSprite(SPRITE_YELLOW), c.left, c.top);
        ExpectView(expected);
        // PrepareFrames allocates anew for each case, and records left in the list would join the
        // next case's particles.
        FreeWorkingArrays();
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}

TEST_F(FrameDrawing, LaterFramesMoveAnimatedPicturesAndLeaveTrails) {
    // Newest first: the star is index 0 and drawn first, the ball overlaps it and is drawn after.
    PrepareFrames({{SPRITE_BITMAP1, 20.0, 20.0, 10.0, 0.0}, {SPRITE_RED, 60.0, 40.0, 0.0, 5.0}});
    SpriteEntry star = LookupSprite(SPRITE_BITMAP1), ball = LookupSprite(SPRITE_RED);
    DrawFrame();
    // At time 1 the star is at 20 + 10 = 30 and the ball at 40 + 5 = 45. The canvas omits their
    // first pictures, so a missed erase shows up as a difference.
    IntegratorState.OutputTime = 1.0;
    DrawFrame();
    Canvas animated(viewWidth, viewHeight, BLACK_PIXEL);
    animated.Opaque(star, 30 - 9, 20 - 9);
    animated.Opaque(ball, 60 - 4, 45 - 4);
    ExpectView(animated);

    // The canvas keeps the pictures of time 1. The star now spans columns 31 to 49 over the old 21
    // to 39, so the older picture must show through where the new one is black.
    SelectDrawMode(1); // Trail mode: nothing erased, the pictures through their masks
    IntegratorState.OutputTime = 2.0;
    DrawFrame();
    EXPECT_EQ(SimulationSettings.DrawMode, DRAW_TRAIL);
    animated.Transparent(star, 40 - 9, 20 - 9);
    animated.Transparent(ball, 60 - 4, 50 - 4);
    ExpectView(animated);
}

TEST_F(FrameDrawing, OnlyASwitchFromTrailToAnimateClearsTheView) {
    struct Case {
        int oldMode;
        int selection;
        bool cleared;
        int newMode;
    };
    const Case cases[] = {
        {DRAW_TRAIL, 0, true, DRAW_ANIMATE},    {DRAW_ANIMATE, 1, false, DRAW_TRAIL},
        {DRAW_TRAIL, -1, false, DRAW_ANIMATE}, // no selection animates without clearing
        {DRAW_ANIMATE, 0, false, DRAW_ANIMATE}, {DRAW_TRAIL, 1, false, DRAW_TRAIL},
    };
    SpriteEntry star = LookupSprite(SPRITE_BITMAP1);
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.oldMode) + " with selection " +
                     std::to_string(c.selection));
        PrepareFrames({{SPRITE_BITMAP1, 40.0, 30.0, 0.0, 0.0}});
        SimulationSettings.DrawMode = c.oldMode;
        SelectDrawMode(c.selection);
        // Grey makes a cleared view, which turns black, distinguishable from one left alone.
        FillView(GREY_PIXEL);
        DrawFrame();
        EXPECT_EQ(SimulationSettings.DrawMode, c.newMode);
        Canvas expected(viewWidth, viewHeight, c.cleared ? BLACK_PIXEL : GREY_PIXEL);
        if (c.newMode == DRAW_ANIMATE) {
            // The 19-pixel star is erased around the previous position (0, 0), from -9 to 9, so a
            // 10 by 10 corner turns black. The picture itself starts at 40 - 9 and 30 - 9.
            expected.Fill(-9, -9, 19, 19, BLACK_PIXEL);
            expected.Opaque(star, 31, 21);
        } else {
            expected.Transparent(star, 31, 21);
        }
        ExpectView(expected);
        FreeWorkingArrays();
        FreeDisplaySnapshot();
        FreeParticleList();
    }
}

TEST_F(FrameDrawing, FrameThatFindsAStopDrawsNothingAndTheRecordsTakeTheLastPrediction) {
    PrepareFrames({{SPRITE_RED, 20.0, 20.0, 10.0, 0.0}, {SPRITE_BLUE, 50.0, 30.0, 0.0, 0.0}});
    DrawFrame();
    // What a cycle would leave: positions predicted after the frame.
    StoreSnapshotValue(DisplaySnapshot.x, 0, 23.6);
    StoreSnapshotValue(DisplaySnapshot.y, 0, 19.4);
    FillView(GREY_PIXEL);
    SimulationSettings.StopFlag = 1;
    IntegratorState.OutputTime = 1.0;
    // The first frame has already queried the box, so the count starts again here.
    BoxQueries = 0;
    DrawFrame();
    EXPECT_EQ(BoxQueries, 1) << "the draw mode is read before the stop test";
    ExpectView(Canvas(viewWidth, viewHeight, GREY_PIXEL));
    // A prediction for time 1 would have stored 20 + 10 = 30 here. The previous position likewise
    // remains that of the first frame.
    EXPECT_EQ(ReadSnapshotValue(DisplaySnapshot.x, 0), 23.6) << "no prediction";
    EXPECT_EQ(IntegratorState.PreviousX[0], 20.0);

    // The records take the snapshot values rounded to the nearest whole number: 23.6 gives 24 and
    // 19.4 gives 19. The second particle keeps the position of its only drawn frame.
    WriteBackPositions();
    EXPECT_EQ(ParticleListHead->x, 24);
    EXPECT_EQ(ParticleListHead->y, 19);
    EXPECT_EQ(ParticleListHead->next->x, 50);
    EXPECT_EQ(ParticleListHead->next->y, 30);
}

TEST_F(FrameDrawing, HostilePositionsDrawNothingInTheViewAndWriteBackDefinedCoordinates) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    PrepareFrames({{SPRITE_RED, nan, 30.0, 0.0, 0.0},
                   {SPRITE_RED, inf, -inf, 0.0, 0.0},
                   {SPRITE_RED, 1e300, -1e300, 0.0, 0.0},
                   {SPRITE_RED, 40000.0, 20.0, 0.0, 0.0}});
    SimulationSettings.ViewOffset.x = 50;
    SimulationSettings.ViewOffset.y = 30;
    FillView(GREY_PIXEL);
    DrawFrame();
    DrawFrame(); // now the erase starts from the hostile positions too
    Canvas expected(viewWidth, viewHeight, GREY_PIXEL);
    // All four particles have (0, 0) as previous position, so their first erases fall on one
    // square, at 50 - 4 and 30 - 4. The second frame's erases must not touch the view.
    expected.Fill(46, 26, 8, 8, BLACK_PIXEL); // the first frame's erase at ViewOffset
    ExpectView(expected);

    WriteBackPositions();
    // The numbers match a value held to the 32-bit range and then cut to its low 16 bits: the
    // largest integer gives -1, the smallest gives 0, and 40000 becomes 40000 - 65536 = -25536.
    // Not-a-number gives INT16_MIN instead, while the same particle's y of 30 is kept, as each
    // coordinate is converted by itself.
    const std::int16_t expectedCoordinates[4][2] = {
        {INT16_MIN, 30}, {-1, 0}, {-1, 0}, {-25536, 20}};
    // Following next from the head meets the particles in the order given to PrepareFrames.
    const ParticleRecord* record = ParticleListHead;
    for (const auto& coordinates : expectedCoordinates) {
        EXPECT_EQ(record->x, coordinates[0]);
        EXPECT_EQ(record->y, coordinates[1]);
        record = record->next;
    }
}

} // namespace
