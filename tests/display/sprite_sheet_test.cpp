// The thirteen sprites drawn by the program into a view, side by side on black, checked pixel by
// pixel. With ASTRELON_SPRITE_SHEET naming a file, the view is also written there as a PNG
// picture, four times enlarged (the picture in docs/ comes from this).
#include "display/sprite_catalogue.h"
#include "display/sprite_drawing.h"
#include "platform/gdi.h"
#include "platform/png_image.h"
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int SPRITES[] = {1, 2, 3, 4, 5, 6, 7, 8, 106, 109, 111, 113, 115};
constexpr int CELL = 24;
constexpr int SCALE = 4;

// Each pixel repeated SCALE times each way.
bool WriteEnlargedPicture(const std::string& path, const std::vector<COLORREF>& pixels, int width,
                          int height, std::string& error) {
    std::vector<std::uint32_t> rgb;
    for (int y = 0; y < height * SCALE; ++y) {
        for (int x = 0; x < width * SCALE; ++x) {
            COLORREF c = pixels[static_cast<std::size_t>(y / SCALE) * width + x / SCALE];
            rgb.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
        }
    }
    return WritePngFile(path, width * SCALE, height * SCALE, rgb, error);
}

using SpriteSheet = DisplayTest;

TEST_F(SpriteSheet, ShowsTheThirteenSpritesDrawnThroughTheirMasks) {
    ResizeView(CELL * 13, CELL);
    FillView(BLACK_PIXEL);
    Canvas expected(viewWidth, viewHeight, BLACK_PIXEL);
    HDC context = GetDC(view);
    for (int k = 0; k < 13; ++k) {
        SpriteEntry sprite = LookupSprite(SPRITES[k]);
        int left = CentredEdge(k * CELL + CELL / 2, 0, sprite.bitmapInfo.bmWidth);
        int top = CentredEdge(CELL / 2, 0, sprite.bitmapInfo.bmHeight);
        DrawSpriteTransparent(context, left, top, sprite.image, sprite.mask, sprite.bitmapInfo);
        expected.Transparent(sprite, left, top);
    }
    ReleaseDC(view, context);
    ExpectView(expected);

    const char* path = std::getenv("ASTRELON_SPRITE_SHEET");
    if (path != nullptr) {
        std::string error;
        EXPECT_TRUE(WriteEnlargedPicture(path, ViewPixels(), viewWidth, viewHeight, error))
            << error;
    }
}

} // namespace
