// The thirteen sprites drawn by the program into a view, side by side on black, checked pixel by
// pixel. With ASTRELON_SPRITE_SHEET naming a file, the view is also written there as a PNG
// picture, four times enlarged (the picture in docs/ comes from this).
#include "display/sprite_catalogue.h"
#include "display/sprite_drawing.h"
#include "platform/gdi.h"
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef ASTRELON_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

constexpr int SPRITES[] = {1, 2, 3, 4, 5, 6, 7, 8, 106, 109, 111, 113, 115};
constexpr int CELL = 24;
constexpr int SCALE = 4;

#ifdef ASTRELON_HAVE_ZLIB
void PutBigEndian(std::vector<unsigned char>& out, unsigned long value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void PutChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
    PutBigEndian(out, data.size());
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, crc32(0, body.data(), static_cast<uInt>(body.size())));
}

// Eight-bit RGB, every row unfiltered, each pixel repeated SCALE times each way.
bool WritePng(const std::string& path, const std::vector<COLORREF>& pixels, int width, int height) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < height * SCALE; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width * SCALE; ++x) {
            COLORREF pixel = pixels[static_cast<std::size_t>(y / SCALE) * width + x / SCALE];
            raw.push_back(pixel & 0xFF);
            raw.push_back((pixel >> 8) & 0xFF);
            raw.push_back((pixel >> 16) & 0xFF);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<unsigned long>(width * SCALE));
    PutBigEndian(header, static_cast<unsigned long>(height * SCALE));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}
#endif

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
#ifdef ASTRELON_HAVE_ZLIB
        EXPECT_TRUE(WritePng(path, ViewPixels(), viewWidth, viewHeight)) << path;
#else
        ADD_FAILURE() << "built without zlib: no picture written";
#endif
    }
}

} // namespace
