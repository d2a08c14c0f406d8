// The sprite catalogue as loaded from the program's resources, and the three drawing forms on a
// view: every pixel of the view compared.
#include "display/sprite_catalogue.h"
#include "display/sprite_drawing.h"
#include "platform/dib_file.h"
#include "platform/gdi.h"
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Decodes the file directly, without the catalogue, so that the catalogue's contexts are compared
// with an independent reading.
DibImage DecodeResourceBitmap(int identifier) {
    std::string digits = std::to_string(identifier);
    std::ifstream in(std::string(ASTRELON_RESOURCES_DIR) + "/bitmaps/bitmap_" +
                         std::string(3 - digits.size(), '0') + digits + ".bmp",
                     std::ios::binary);
    std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DibImage image;
    EXPECT_EQ(DecodeBitmapFile(bytes.data(), bytes.size(), image), TRUE) << identifier;
    return image;
}

// The context holds exactly the pixels of the bitmap file.
void ExpectContextHoldsBitmap(HDC context, int identifier) {
    DibImage file = DecodeResourceBitmap(identifier);
    // Counting gives one failure message for a bitmap instead of one for each wrong pixel, which
    // could be 380 for a 20 by 19 picture.
    int differences = 0;
    for (int y = 0; y < file.height; ++y) {
        for (int x = 0; x < file.width; ++x) {
            DWORD rgb = file.pixels[static_cast<std::size_t>(y) * file.width + x];
            // The decoder's pixels have red in the high byte and a COLORREF has it in the low
            // byte: 0x800000 becomes 0x000080.
            COLORREF expected = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            differences += GetPixel(context, x, y) != expected;
        }
    }
    EXPECT_EQ(differences, 0) << "pixels unlike bitmap " << identifier;
}

const int ALL_SPRITES[] = {1, 2, 3, 4, 5, 6, 7, 8, 106, 109, 111, 113, 115};

using SpriteCatalogue = DisplayTest;

TEST_F(SpriteCatalogue, LookupGivesEachCodeItsPictureAndEveryOtherTheYellowBall) {
    struct Case {
        int code;
        int image;
        int mask;
        LONG width;
        LONG height;
    };
    // Besides the thirteen sprites, the codes cover zero, a negative, a large one, and 105, 107
    // and 116, which lie among the sprite codes without being sprites. 105 and 116 are masks, and
    // even they must give ball 8.
    const Case cases[] = {
        {1, 1, 105, 8, 8},       {2, 2, 105, 8, 8},       {3, 3, 105, 8, 8},
        {4, 4, 105, 8, 8},       {5, 5, 105, 8, 8},       {6, 6, 105, 8, 8},
        {7, 7, 105, 8, 8},       {8, 8, 105, 8, 8},       {0, 8, 105, 8, 8},
        {-1, 8, 105, 8, 8},      {105, 8, 105, 8, 8},     {107, 8, 105, 8, 8},
        {116, 8, 105, 8, 8},     {1000, 8, 105, 8, 8},    {106, 106, 108, 19, 19},
        {109, 109, 110, 11, 11}, {111, 111, 112, 11, 11}, {113, 113, 114, 20, 19},
        {115, 115, 116, 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sprite code " + std::to_string(c.code));
        SpriteEntry entry = LookupSprite(c.code);
        EXPECT_EQ(entry.bitmapInfo.bmWidth, c.width);
        EXPECT_EQ(entry.bitmapInfo.bmHeight, c.height);
        ExpectContextHoldsBitmap(entry.image, c.image);
        ExpectContextHoldsBitmap(entry.mask, c.mask);
    }
    // This compares the handles, so equal pixels in two separate contexts would not be enough.
    EXPECT_EQ(LookupSprite(1).mask, LookupSprite(7).mask) << "the balls share one mask";
    EXPECT_EQ(LookupSprite(0).image, LookupSprite(8).image);
}

TEST_F(SpriteCatalogue, FormsDrawTheShapeTheWholePictureOrABlackBlock) {
    for (int code : ALL_SPRITES) {
        SCOPED_TRACE("sprite code " + std::to_string(code));
        SpriteEntry sprite = LookupSprite(code);
        HDC context = GetDC(view);
        const int left = 5, top = 7;

        // The view is refilled before each form, so nothing drawn by the one before can hide a
        // missing pixel. Grey also lets the black surround painted by the opaque form show, while
        // the transparent form must leave it grey.
        FillView(GREY_PIXEL);
        DrawSpriteTransparent(context, left, top, sprite.image, sprite.mask, sprite.bitmapInfo);
        Canvas transparent(viewWidth, viewHeight, GREY_PIXEL);
        transparent.Transparent(sprite, left, top);
        ExpectView(transparent);

        FillView(GREY_PIXEL);
        DrawSpriteOpaque(context, left, top, sprite.image, sprite.bitmapInfo);
        Canvas opaque(viewWidth, viewHeight, GREY_PIXEL);
        opaque.Opaque(sprite, left, top);
        ExpectView(opaque);

        FillView(GREY_PIXEL);
        // Erasing needs neither context, only the size: the whole rectangle turns black, including
        // the corners outside the shape.
        EraseSprite(context, left, top, sprite.bitmapInfo);
        Canvas erased(viewWidth, viewHeight, GREY_PIXEL);
        erased.Fill(left, top, sprite.bitmapInfo.bmWidth, sprite.bitmapInfo.bmHeight, BLACK_PIXEL);
        ExpectView(erased);
        ReleaseDC(view, context);
    }
}

TEST_F(SpriteCatalogue, PictureThatFailedToLoadChangesNoPixel) {
    // A failed load leaves the description all zero; the contexts hold whatever they hold.
    SpriteEntry yellow = LookupSprite(8);
    // Only the description is zero. The contexts passed below are the real ones of the yellow
    // ball, so the zero width and height alone must keep the three forms from drawing.
    BITMAP none{};
    FillView(GREY_PIXEL);
    HDC context = GetDC(view);
    DrawSpriteTransparent(context, 5, 5, yellow.image, yellow.mask, none);
    DrawSpriteOpaque(context, 5, 5, yellow.image, none);
    EraseSprite(context, 5, 5, none);
    ReleaseDC(view, context);
    // A canvas that is filled and never drawn on is the expected view.
    ExpectView(Canvas(viewWidth, viewHeight, GREY_PIXEL));
}

} // namespace
