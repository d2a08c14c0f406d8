// The view's pictures: trails drawn by real frames captured, the PNG written from the view read
// back pixel by pixel, and the failures that leave an existing file as it was.
#include "display/display_windows.h"
#include "display/frame_drawing.h"
#include "display/sprite_catalogue.h"
#include "display/sprite_drawing.h"
#include "display/view_picture.h"
#include "integrator/integrator_state.h"
#include "model/identifiers.h"
#include "platform/gdi.h"
#include "platform/png_image.h"
#include "tests/display/display_fixture.h"
#include "tests/support/png_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The program's colours (0x00BBGGRR) as a picture's pixels (0x00RRGGBB).
std::vector<std::uint32_t> AsPicturePixels(const std::vector<COLORREF>& colours) {
    // COLORREF keeps red in the low byte and the picture keeps blue there, so the outer bytes
    // trade places and green stays: 0x00F09A12 becomes 0x00129AF0.
    std::vector<std::uint32_t> pixels;
    for (COLORREF c : colours) {
        pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    }
    return pixels;
}

// Gives each test a fresh directory of its own, so that a listing shows just what the test and the
// writer under test put there.
class ViewPicture : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // mkdtemp writes the unique name over the six X's, so the pattern must be a writable
        // array; the result points into it and is copied into the string before the array goes
        // away.
        char pattern[] = "/tmp/astrelon-view-picture-XXXXXX";
        directory = mkdtemp(pattern);
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing, so the base fixture's
        // TearDown still runs.
        std::error_code ignored;
        fs::remove_all(directory, ignored);
        DisplayTest::TearDown();
    }
    // Names in the directory other than `except`: a failed write leaves no temporary behind.
    std::vector<std::string> OtherFiles(const std::string& except) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (entry.path().filename() != except) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
    std::string directory;
};

TEST_F(ViewPicture, CaptureHoldsTheTrailsTheFramesLeft) {
    // Three trail frames of a star moving right and a ball moving down, on grey.
    SelectDrawMode(1);
    // The last two numbers are velocities. OutputTime equals the frame number, so in frame 2 the
    // star is at (40, 20) and the ball at (60, 40).
    PrepareFrames({{SPRITE_BITMAP1, 20.0, 20.0, 10.0, 0.0}, {SPRITE_RED, 60.0, 30.0, 0.0, 5.0}});
    FillView(GREY_PIXEL);
    Canvas expected(viewWidth, viewHeight, GREY_PIXEL);
    SpriteEntry star = LookupSprite(SPRITE_BITMAP1), ball = LookupSprite(SPRITE_RED);
    for (int frame = 0; frame < 3; ++frame) {
        IntegratorState.OutputTime = frame;
        DrawFrame();
        // 9 and 4 lead from a position to the picture's top-left corner. Nothing is erased from
        // the expected canvas between frames, as trails stay.
        expected.Transparent(star, 20 + 10 * frame - 9, 20 - 9);
        expected.Transparent(ball, 60 - 4, 30 + 5 * frame - 4);
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> captured;
    ASSERT_TRUE(CaptureViewPixels(view, width, height, captured));
    EXPECT_EQ(width, viewWidth);
    EXPECT_EQ(height, viewHeight);
    EXPECT_EQ(captured, AsPicturePixels(expected.Pixels()));

    // The vector still holds the first capture here, so this also checks that a failed capture
    // empties it rather than leaving old pixels.
    EXPECT_FALSE(CaptureViewPixels(nullptr, width, height, captured));
    EXPECT_TRUE(captured.empty());
}

TEST_F(ViewPicture, SavedPictureReadsBackAsTheViewsPixels) {
    // Every sprite once, over a block of a colour whose three channels differ, so that a swap
    // of red and blue or a shifted row shows.
    ResizeView(90, 40);
    FillView(BLACK_PIXEL);
    Canvas expected(viewWidth, viewHeight, BLACK_PIXEL);
    expected.Fill(5, 3, 30, 20, RGB(0x12, 0x9A, 0xF0));
    HDC context = GetDC(view);
    HBRUSH block = CreateSolidBrush(RGB(0x12, 0x9A, 0xF0));
    // The right and bottom edges of a RECT are exclusive, so this covers the same 30 by 20 pixels
    // as the Fill above.
    RECT area{5, 3, 35, 23};
    FillRect(context, &area, block);
    DeleteObject(block);
    ReleaseDC(view, context);
    struct Placed {
        int sprite;
        int x, y;
    };
    const Placed placed[] = {
        {SPRITE_BITMAP3, 15, 12}, {SPRITE_CYAN, 45, 30}, {SPRITE_BITMAP5, 75, 20}};
    std::vector<Particle> particles;
    for (const Placed& p : placed) {
        // With zero velocity each sprite stays at its position whatever the output time is.
        particles.push_back(
            {p.sprite, static_cast<double>(p.x), static_cast<double>(p.y), 0.0, 0.0});
        SpriteEntry sprite = LookupSprite(p.sprite);
        // The corner follows from each sprite's own size, so the expected canvas needs no fixed
        // offsets.
        expected.Transparent(sprite, CentredEdge(p.x, 0, sprite.bitmapInfo.bmWidth),
                             CentredEdge(p.y, 0, sprite.bitmapInfo.bmHeight));
    }
    PrepareFrames(particles);
    SelectDrawMode(1);
    DrawFrame();
    // Checking the view before saving separates a drawing fault from one in the capture or the
    // PNG.
    ExpectView(expected);

    std::string path = directory + "/view.png";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the save has to replace it.
    std::ofstream(path) << "an older picture";
    std::string error;
    ASSERT_TRUE(SaveViewPicture(path, error)) << error;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(DecodePng(ReadFileBytes(path), width, height, pixels, error)) << error;
    EXPECT_EQ(width, 90);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(pixels, AsPicturePixels(expected.Pixels()));
    EXPECT_EQ(OtherFiles("view.png"), std::vector<std::string>{});
}

TEST_F(ViewPicture, FailedWritesNameTheFileAndKeepWhatWasThere) {
    std::string kept = directory + "/kept.png";
    std::ofstream(kept) << "an older picture";
    struct Case {
        const char* what;
        std::string path;
        int width, height;
        std::size_t pixels;
    };
    // Each case breaks one condition. 4 x 4 needs 16 pixels and gets 15; the zero width and the
    // excessive one come with a matching pixel count, so the side itself must be refused; the last
    // two have valid sizes and fail on their paths.
    const Case cases[] = {
        {"pixels fewer than the size", kept, 4, 4, 15},
        {"no width", kept, 0, 4, 0},
        {"wider than a picture may be", kept, PNG_MAX_SIDE + 1, 1, PNG_MAX_SIDE + 1},
        {"a missing folder", directory + "/missing/view.png", 2, 2, 4},
        {"a folder", directory, 2, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(
            WritePngFile(c.path, c.width, c.height, std::vector<std::uint32_t>(c.pixels), error));
        // Searching backwards from index 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.path + ": cannot write the picture: ", 0), 0u) << error;
        // The kept file is read after every case, including those that write to another path.
        std::ifstream file(kept);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "an older picture");
        EXPECT_EQ(OtherFiles("kept.png"), std::vector<std::string>{});
    }

    std::string error;
    // SaveViewPicture takes no view argument, so clearing the global handle leaves it nothing to
    // capture; the error must still begin with the path.
    SimulationViewHandle = nullptr;
    EXPECT_FALSE(SaveViewPicture(kept, error));
    EXPECT_EQ(error.rfind(kept + ": ", 0), 0u) << error;
}

} // namespace
