// The sprite bitmaps and the icon as the program loads them: the committed files, decoded by
// the platform's decoder. Sizes, file format, the ball shape, the masks, and whole shapes.
#include "platform/dib_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The sixteen colours in palette order.
constexpr DWORD BLACK = 0x000000, DARK_RED = 0x800000, DARK_GREEN = 0x008000, OLIVE = 0x808000,
                NAVY = 0x000080, PURPLE = 0x800080, TEAL = 0x008080, GREY = 0x808080,
                SILVER = 0xC0C0C0, RED = 0xFF0000, GREEN = 0x00FF00, YELLOW = 0xFFFF00,
                BLUE = 0x0000FF, MAGENTA = 0xFF00FF, CYAN = 0x00FFFF, WHITE = 0xFFFFFF;
// Position matters as well as value, because entry k is compared with the k-th entry of a file's
// colour table. A table entry is stored as blue, green, red and a zero byte, so the bytes 00 00 80
// 00 read low byte first give 0x800000, DARK_RED.
constexpr DWORD PALETTE[16] = {BLACK,  DARK_RED, DARK_GREEN, OLIVE,  NAVY, PURPLE,  TEAL, GREY,
                               SILVER, RED,      GREEN,      YELLOW, BLUE, MAGENTA, CYAN, WHITE};

// A file that cannot be opened gives an empty vector, not an error, so a caller has to check the
// size or the decoder's result. Binary mode keeps the bytes from being translated.
Bytes ReadResource(const std::string& name) {
    std::ifstream in(std::string(ASTRELON_RESOURCES_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string BitmapName(int identifier) {
    std::string digits = std::to_string(identifier);
    // Pads to three digits: 7 gives bitmap_007.bmp and 105 gives bitmap_105.bmp. The subtraction
    // is unsigned, so an identifier must have at most three digits.
    return "bitmaps/bitmap_" + std::string(3 - digits.size(), '0') + digits + ".bmp";
}

DibImage LoadBitmapResource(int identifier) {
    const Bytes file = ReadResource(BitmapName(identifier));
    DibImage image;
    // A fatal assertion cannot be used in a function that returns a value. After a failed decode
    // the test is marked failed but goes on with whatever the image holds.
    EXPECT_EQ(DecodeBitmapFile(file.data(), file.size(), image), TRUE) << identifier;
    return image;
}

// Reads four bytes, lowest first, with no range check, so at + 3 must lie inside the file. The top
// byte is cast before its shift because a byte of 0x80 or more would otherwise reach the sign bit
// of an int.
DWORD ReadDword(const Bytes& file, std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
           static_cast<DWORD>(file[at + 3]) << 24;
}

// Checks the stored format: 40-byte header, 4 bits, uncompressed, the sixteen colours in order.
void ExpectSixteenColourFormat(const Bytes& file, std::size_t header) {
    // The 64 bytes are sixteen colours of four bytes each; with the header at 14 the file needs at
    // least 118 bytes. This guards the unchecked reads below, but a failure leaves only this
    // function and the calling test continues.
    ASSERT_GE(file.size(), header + 40 + 64);
    EXPECT_EQ(ReadDword(file, header), 40u);
    EXPECT_EQ(file[header + 12] | file[header + 13] << 8, 1); // planes
    EXPECT_EQ(file[header + 14] | file[header + 15] << 8, 4); // bits per pixel
    EXPECT_EQ(ReadDword(file, header + 16), 0u);              // uncompressed
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(ReadDword(file, header + 40 + 4 * k), PALETTE[k]) << "colour " << k;
    }
}

// The width and height hold for both the image and its mask. Several rows may name the same mask.
struct Picture {
    int image;
    int mask;
    LONG width;
    LONG height;
    std::set<DWORD> colours; // the colours of its shape; black is its surround
};

// Thirteen images, of which the eight balls share mask 105 and the other five have their own, so
// there are six masks and nineteen bitmaps together.
const Picture PICTURES[] = {
    {1, 105, 8, 8, {DARK_RED, RED}},
    {2, 105, 8, 8, {TEAL, CYAN}},
    {3, 105, 8, 8, {DARK_GREEN, GREEN}},
    {4, 105, 8, 8, {PURPLE, MAGENTA}},
    {5, 105, 8, 8, {GREY, WHITE}},
    {6, 105, 8, 8, {GREY, SILVER}},
    {7, 105, 8, 8, {NAVY, BLUE}},
    {8, 105, 8, 8, {OLIVE, YELLOW}},
    {106, 108, 19, 19, {RED}},                // star
    {109, 110, 11, 11, {TEAL, CYAN, GREEN}},  // globe
    {111, 112, 11, 11, {WHITE, YELLOW, RED}}, // sun
    {113, 114, 20, 19, {YELLOW}},             // burst
    {115, 116, 11, 11, {BLUE, GREEN, WHITE}}, // patterned disc
};

// Marks the black pixels that a 4-connected path of black pixels joins to the border.
std::vector<bool> BlackReachedFromBorder(const DibImage& image) {
    const LONG w = image.width;
    const LONG h = image.height;
    std::vector<bool> reached(image.pixels.size(), false);
    std::vector<LONG> pending;
    auto visit = [&](LONG x, LONG y) {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return;
        }
        const LONG at = y * w + x;
        if (!reached[at] && image.pixels[at] == BLACK) {
            // Marked when it is queued, not when it is taken out, so a pixel enters the list once
            // at most and the loop below ends.
            reached[at] = true;
            pending.push_back(at);
        }
    };
    for (LONG x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (LONG y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!pending.empty()) {
        const LONG at = pending.back();
        pending.pop_back();
        // The position is split into column and row so that the range check in visit stops a step
        // over the edge. With width 8, position 16 is column 0 of row 2; its left neighbour is
        // column -1 and is refused, where 16 - 1 would be the end of row 1.
        visit(at % w - 1, at / w);
        visit(at % w + 1, at / w);
        visit(at % w, at / w - 1);
        visit(at % w, at / w + 1);
    }
    return reached;
}

} // namespace

TEST(SpriteBitmaps, AllNineteenHaveTheirSizesInSixteenColourFormat) {
    std::set<int> masks;
    for (const Picture& p : PICTURES) {
        for (int identifier : {p.image, p.mask}) {
            // Only masks reach the insert, whose second value is false when the identifier is
            // already in the set.
            if (identifier == p.mask && !masks.insert(identifier).second) {
                continue; // the ball mask, checked once
            }
            SCOPED_TRACE(identifier);
            const Bytes file = ReadResource(BitmapName(identifier));
            // In a bitmap file the information header follows a file header of 14 bytes.
            ExpectSixteenColourFormat(file, 14);
            const DibImage image = LoadBitmapResource(identifier);
            EXPECT_EQ(image.width, p.width);
            EXPECT_EQ(image.height, p.height);
        }
    }
    EXPECT_EQ(masks.size(), 6u);
}

TEST(SpriteBitmaps, BallsFollowThePixelTable) {
    // Rows from the top, as (first, last) column ranges counted from 1: rim, then core.
    struct Span {
        int first;
        int last;
    };
    // The rim and core spans of a row never overlap, so the order of painting does not matter. In
    // the third row the rim takes columns 2, 3, 6 and 7, the core 4 and 5, and columns 1 and 8
    // stay black.
    const std::vector<Span> rim[8] = {{{4, 5}},         {{2, 7}},         {{2, 3}, {6, 7}},
                                      {{1, 2}, {7, 8}}, {{1, 2}, {7, 8}}, {{2, 3}, {6, 7}},
                                      {{2, 7}},         {{4, 5}}};
    const std::vector<Span> core[8] = {{}, {}, {{4, 5}}, {{3, 6}}, {{3, 6}}, {{4, 5}}, {}, {}};
    const DWORD rims[8] = {DARK_RED, TEAL, DARK_GREEN, PURPLE, GREY, GREY, NAVY, OLIVE};
    const DWORD cores[8] = {RED, CYAN, GREEN, MAGENTA, WHITE, SILVER, BLUE, YELLOW};
    for (int ball = 1; ball <= 8; ++ball) {
        SCOPED_TRACE(ball);
        std::vector<DWORD> expected(64, BLACK);
        for (int row = 0; row < 8; ++row) {
            for (const Span& s : rim[row]) {
                for (int col = s.first; col <= s.last; ++col) {
                    // Columns count from 1 and rows from 0: row 2, column 6 is element 2 * 8 + 6 -
                    // 1 = 21.
                    expected[row * 8 + col - 1] = rims[ball - 1];
                }
            }
            for (const Span& s : core[row]) {
                for (int col = s.first; col <= s.last; ++col) {
                    expected[row * 8 + col - 1] = cores[ball - 1];
                }
            }
        }
        EXPECT_EQ(LoadBitmapResource(ball).pixels, expected);
    }
}

TEST(SpriteBitmaps, EachMaskIsWhiteExactlyWhereItsImageIsBlack) {
    for (const Picture& p : PICTURES) {
        SCOPED_TRACE(p.image);
        const DibImage image = LoadBitmapResource(p.image);
        const DibImage mask = LoadBitmapResource(p.mask);
        // The sizes must agree before the loop, which uses the image's index in the mask.
        ASSERT_EQ(mask.width, image.width);
        ASSERT_EQ(mask.height, image.height);
        for (std::size_t k = 0; k < image.pixels.size(); ++k) {
            EXPECT_EQ(mask.pixels[k], image.pixels[k] == BLACK ? WHITE : BLACK) << "pixel " << k;
        }
    }
}

TEST(SpriteBitmaps, ShapesHaveNoBlackInsideAndOnlyTheirOwnColours) {
    for (const Picture& p : PICTURES) {
        SCOPED_TRACE(p.image);
        const DibImage image = LoadBitmapResource(p.image);
        const std::vector<bool> outside = BlackReachedFromBorder(image);
        std::set<DWORD> used;
        for (std::size_t k = 0; k < image.pixels.size(); ++k) {
            if (image.pixels[k] == BLACK) {
                EXPECT_TRUE(outside[k])
                    << "black pixel enclosed at " << k % image.width << ", " << k / image.width;
            } else {
                used.insert(image.pixels[k]);
            }
        }
        // Equality works both ways: a listed colour that no pixel uses fails just as a stray
        // colour does.
        EXPECT_EQ(used, p.colours);
    }
}

TEST(SpriteIcon, ThirtyTwoSquareOpaqueWithTheFiveBallColoursOnBlack) {
    const Bytes file = ReadResource("icon/icon_001.ico");
    // An icon file starts with a 6-byte directory header and 16-byte entries. The first entry
    // therefore spans bytes 6 to 21, and its last four bytes, from 18, give the offset of the
    // image data.
    ASSERT_GE(file.size(), 22u);
    EXPECT_EQ(file[6], 32); // width
    EXPECT_EQ(file[7], 32); // height
    EXPECT_EQ(file[8], 16); // colours
    ExpectSixteenColourFormat(file, ReadDword(file, 18));
    DibImage icon;
    ASSERT_EQ(DecodeIconFile(file.data(), file.size(), icon), TRUE);
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_EQ(icon.transparent, Bytes(32 * 32, 0));
    std::set<DWORD> used(icon.pixels.begin(), icon.pixels.end());
    // These colours must be present; others, such as rim colours, may appear too.
    for (DWORD colour : {RED, MAGENTA, CYAN, GREEN, BLUE, BLACK}) {
        EXPECT_EQ(used.count(colour), 1u) << std::hex << colour;
    }
    // Scattered on black: the background is most of the picture.
    EXPECT_GT(std::count(icon.pixels.begin(), icon.pixels.end(), BLACK), 32 * 32 / 2);
}
