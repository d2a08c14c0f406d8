// Taking the last placement back, with a real simulation thread waiting for the particles: the
// records, the counts and the view's pixels, refusals once a run has the particles, a vector drag
// cancelled, and the run that starts once the count is reached again.
#include "display/placement_undo.h"

#include "display/display_windows.h"
#include "display/simulation_view.h"
#include "display/sprite_catalogue.h"
#include "display/view_zoom.h"
#include "display/zoom_commands.h"
#include "integrator/display_snapshot.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/simulated_input.h"
#include "platform/threads.h"
#include "platform/window_api.h"
#include "tests/display/display_fixture.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class PlacementUndo : public DisplayTest {
  protected:
    void Mouse(UINT message, int x, int y, WPARAM keyState) {
        SimulateMouseInput(view, message, x, y, keyState);
        PumpPendingMessages();
    }
    void Click(int sprite, int x, int y) {
        SimulationSettings.SpriteCode = sprite;
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y, 0);
    }
    void Press(WPARAM key, bool shift, bool control) {
        SimulateKeyInput(view, WM_KEYDOWN, key, 0, shift, control);
        SimulateKeyInput(view, WM_KEYUP, key, 0, shift, control);
        PumpPendingMessages();
    }
    static std::vector<ParticleRecord*> Records() {
        std::vector<ParticleRecord*> records;
        ForEachPlacedRecord(SimulationSettings.PlacedCount,
                            [&records](int, ParticleRecord* record) { records.push_back(record); });
        return records;
    }
    static bool RunHasItsPictures() { return SnapshotPicturesLoaded(); }
    // The pictures the run loaded, newest first, against the sprites expected.
    static void ExpectRunLoaded(const std::vector<int>& sprites) {
        ASSERT_EQ(DisplaySnapshot.count, static_cast<int>(sprites.size()));
        for (std::size_t k = 0; k < sprites.size(); ++k) {
            EXPECT_EQ(DisplaySnapshot.image[k], LookupSprite(sprites[k]).image) << "index " << k;
        }
    }
    // A short wait in which a run that could start would have.
    static void GiveTheRunItsChance() {
        PumpMessagesUntil([] { return SimulationSettings.SnapshotValid.Acquire() != 0; }, 60);
    }
};

TEST_F(PlacementUndo, TakesBackTheNewestRecordAndItsPictureOnly) {
    SimulationSettings.ParticleTarget = 10;
    StartSimulationThread();
    Click(SPRITE_BITMAP1, 15, 15);
    Click(SPRITE_BLUE, 50, 20);
    std::vector<ParticleRecord*> firstTwo = Records();
    int allocatedBeforeThird = SimulationSettings.AllocCount;
    std::vector<COLORREF> pixelsBeforeThird = ViewPixels();
    Click(SPRITE_BITMAP1, 70, 45);
    ASSERT_EQ(SimulationSettings.PlacedCount, 3);
    ASSERT_NE(ViewPixels(), pixelsBeforeThird);

    EXPECT_TRUE(UndoLastPlacement());
    EXPECT_EQ(Records(), firstTwo);
    EXPECT_EQ(ParticleListHead, firstTwo[0]);
    EXPECT_EQ(SimulationSettings.AllocCount, allocatedBeforeThird);
    EXPECT_EQ(ViewPixels(), pixelsBeforeThird) << "its area black again, the others intact";

    // Through the keys the view takes while it has the focus: only Backspace and Ctrl+Z.
    SetFocus(view);
    struct Key {
        const char* what;
        WPARAM key;
        bool shift, control;
        int placedAfter;
    };
    const Key keys[] = {
        {"Z alone", 'Z', false, false, 2},
        {"Ctrl+Shift+Z", 'Z', true, true, 2},
        {"Delete", VK_DELETE, false, false, 2},
        {"Ctrl+Z", 'Z', false, true, 1},
        {"Backspace", VK_BACK, false, false, 0},
        {"Backspace with none left", VK_BACK, false, false, 0},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.what);
        Press(k.key, k.shift, k.control);
        EXPECT_EQ(SimulationSettings.PlacedCount, k.placedAfter);
    }
    EXPECT_EQ(SimulationSettings.AllocCount, allocatedBeforeThird - 2);
    ExpectView(Canvas(viewWidth, viewHeight, BLACK_PIXEL));
}

TEST_F(PlacementUndo, WithNothingPlacedChangesNothing) {
    SimulationSettings.ParticleTarget = 2;
    StartSimulationThread();
    int allocated = SimulationSettings.AllocCount;
    FillView(GREY_PIXEL);
    EXPECT_FALSE(UndoLastPlacement());
    PumpPendingMessages();
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(SimulationSettings.AllocCount, allocated);
    ExpectView(Canvas(viewWidth, viewHeight, GREY_PIXEL)); // nothing repainted
}

TEST_F(PlacementUndo, RefusedOnceTheRunHasTakenTheParticles) {
    SimulationSettings.ParticleTarget = 2;
    StartSimulationThread();
    Click(SPRITE_RED, 20, 20);
    Click(SPRITE_BLUE, 60, 30);
    ASSERT_TRUE(PumpMessagesUntil(RunHasItsPictures));
    std::vector<ParticleRecord*> taken = Records();
    int allocated = SimulationSettings.AllocCount;
    EXPECT_FALSE(UndoLastPlacement());
    SimulationSettings.ParticleTarget = 5; // placing is refused as well, with room below the target
    EXPECT_FALSE(UndoLastPlacement());
    EXPECT_EQ(Records(), taken);
    EXPECT_EQ(SimulationSettings.AllocCount, allocated);
    ExpectRunLoaded({SPRITE_BLUE, SPRITE_RED});
}

TEST_F(PlacementUndo, BeforeTheLastClickTheRunWaitsForTheCountAgain) {
    SimulationSettings.ParticleTarget = 3;
    StartSimulationThread();
    Click(SPRITE_RED, 15, 15);
    Click(SPRITE_BLUE, 45, 15);
    ASSERT_TRUE(UndoLastPlacement());
    Click(SPRITE_GREEN, 75, 15);
    GiveTheRunItsChance();
    EXPECT_EQ(SimulationSettings.SnapshotValid, 0) << "two placed: the run still waits";
    Click(SPRITE_YELLOW, 45, 45);
    ASSERT_TRUE(PumpMessagesUntil(RunHasItsPictures));
    ExpectRunLoaded({SPRITE_YELLOW, SPRITE_GREEN, SPRITE_RED});
}

TEST_F(PlacementUndo, DuringAVectorDragCancelsTheDraggedParticle) {
    SimulationSettings.ParticleTarget = 2;
    StartSimulationThread();
    Click(SPRITE_RED, 20, 20);
    SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
    SimulationSettings.SpriteCode = SPRITE_BLUE;
    Mouse(WM_LBUTTONDOWN, 60, 30, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 80, 50, MK_LBUTTON);
    ASSERT_EQ(SuspensionCount(), 1u);
    ParticleRecord* first = Records().back();

    EXPECT_TRUE(UndoLastPlacement());
    EXPECT_EQ(SimulationSettings.PlacedCount, 1);
    EXPECT_EQ(ParticleListHead, first);
    EXPECT_EQ(SuspensionCount(), 0u) << "the drag's hold given back";
    EXPECT_EQ(GetCapture(), nullptr);
    Canvas onlyTheFirst(viewWidth, viewHeight, BLACK_PIXEL);
    onlyTheFirst.Opaque(LookupSprite(SPRITE_RED), 16, 16);
    ExpectView(onlyTheFirst); // the dragged picture and its line erased

    Mouse(WM_MOUSEMOVE, 85, 55, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 85, 55, 0);
    EXPECT_EQ(first->vx, 0.0) << "the release after it sets no velocity";
    ExpectView(onlyTheFirst);
    GiveTheRunItsChance();
    EXPECT_EQ(SimulationSettings.SnapshotValid, 0);

    SimulationSettings.SpriteCode = SPRITE_GREEN;
    Mouse(WM_LBUTTONDOWN, 60, 30, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 70, 30, 0);
    ASSERT_TRUE(PumpMessagesUntil(RunHasItsPictures));
    ExpectRunLoaded({SPRITE_GREEN, SPRITE_RED});
}

// Vector placements released at 1, x 4 and x 1/4: each undo erases its particle's picture and
// the line its drag left, at the pixels where they were drawn, and nothing else.
TEST_F(PlacementUndo, ErasesThePictureAndTheLineWhereTheyWereDrawnAtAnyZoom) {
    SimulationSettings.ParticleTarget = 3;
    SimulationSettings.PlacementMode = PLACEMENT_VECTOR;
    StartSimulationThread();
    struct Drag {
        int sprite, x, y, toX, toY;
    };
    const Drag first{SPRITE_RED, 20, 20, 5, 50};
    const Drag second{SPRITE_BLUE, 60, 30, 85, 55};
    auto drag = [this](const Drag& d) {
        SimulationSettings.SpriteCode = d.sprite;
        Mouse(WM_LBUTTONDOWN, d.x, d.y, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, d.toX, d.toY, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, d.toX, d.toY, 0);
    };
    for (int zoom : {0, 2, -2}) {
        SCOPED_TRACE(testing::Message() << "zoom 2^" << zoom);
        ZoomViewAt(WindowPixel{48, 32}, zoom - SimulationSettings.ViewZoom.exponent);
        PumpPendingMessages();
        drag(first);
        WindowPixel firstAt = RecordWindowPixel(RecordPixelOf(*ParticleListHead));
        drag(second);
        ASSERT_EQ(SimulationSettings.PlacedCount, 2);

        ASSERT_TRUE(UndoLastPlacement());
        Canvas onlyTheFirst(viewWidth, viewHeight, BLACK_PIXEL);
        onlyTheFirst.Opaque(LookupSprite(first.sprite), firstAt.x - 4, firstAt.y - 4);
        onlyTheFirst.XorLine(first.toX, first.toY, firstAt.x, firstAt.y);
        ExpectView(onlyTheFirst);
        ASSERT_TRUE(UndoLastPlacement());
        std::vector<COLORREF> pixels = ViewPixels();
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(),
                                [](COLORREF c) { return c != BLACK_PIXEL; }),
                  0)
            << "pixels left lit";
    }
}

// Undo right after the click that reaches the target races the waiting run: either the run has
// the particles and the undo is refused, or the undo wins and no run starts with a record gone.
TEST_F(PlacementUndo, RacingTheRunEitherSideWinsWhole) {
    SimulationSettings.ParticleTarget = 2;
    StartSimulationThread();
    Click(SPRITE_RED, 20, 20);
    bool undone = true;
    for (int round = 0; round < 40 && undone; ++round) {
        // A click is refused in the instant in which the run takes the list to look at the count
        // again and gives it back: clicked once more then.
        for (int tries = 0; tries < 5 && SimulationSettings.PlacedCount < 2; ++tries) {
            Click(SPRITE_BLUE, 60, 30);
        }
        if (round % 2 == 1) {
            std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        }
        undone = UndoLastPlacement();
        ASSERT_EQ(SimulationSettings.PlacedCount, undone ? 1 : 2) << "round " << round;
    }
    if (undone) {
        Click(SPRITE_BLUE, 60, 30);
    }
    ASSERT_TRUE(PumpMessagesUntil(RunHasItsPictures));
    ExpectRunLoaded({SPRITE_BLUE, SPRITE_RED});
}

} // namespace
