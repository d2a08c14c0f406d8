// The bitmap and icon decoder on small files built here byte by byte: every supported depth
// decodes to the right colours, and every kind of damaged or hostile header is refused.
#include "platform/dib_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void PutAt(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k) {
        bytes[at + k] = static_cast<BYTE>(value >> 8 * k);
    }
}

void Append(Bytes& bytes, std::uint32_t value, int width) {
    bytes.resize(bytes.size() + width);
    PutAt(bytes, bytes.size() - width, value, width);
}

// An information header of 40 bytes, uncompressed.
Bytes InfoHeader(LONG width, LONG height, WORD bitCount, DWORD colourCount) {
    Bytes header;
    Append(header, 40, 4);
    Append(header, static_cast<std::uint32_t>(width), 4);
    Append(header, static_cast<std::uint32_t>(height), 4);
    Append(header, 1, 2);
    Append(header, bitCount, 2);
    Append(header, 0, 4); // compression
    Append(header, 0, 4); // image size: not given
    Append(header, 0, 4); // horizontal resolution
    Append(header, 0, 4); // vertical resolution
    Append(header, colourCount, 4);
    Append(header, 0, 4); // important colours
    return header;
}

// A palette of `count` colours; colour k is 0x00RRGGBB = k * 0x111111 (a grey ramp), so that
// a decoded pixel tells its index.
Bytes GreyPalette(int count) {
    Bytes palette;
    for (int k = 0; k < count; ++k) {
        const BYTE level = static_cast<BYTE>(k * 0x11);
        palette.insert(palette.end(), {level, level, level, 0});
    }
    return palette;
}

Bytes BitmapFile(const Bytes& info, const Bytes& palette, const Bytes& rows) {
    Bytes file = {'B', 'M'};
    const auto offset = static_cast<std::uint32_t>(14 + info.size() + palette.size());
    Append(file, offset + static_cast<std::uint32_t>(rows.size()), 4);
    Append(file, 0, 4);
    Append(file, offset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), palette.begin(), palette.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

// 3 x 2 pixels, 4 bits: stored bottom row first, each row padded to 4 bytes.
// Top row: indices 1 2 3; bottom row: 15 0 7.
Bytes FourBitFile() {
    return BitmapFile(InfoHeader(3, 2, 4, 0), GreyPalette(16),
                      {0xF0, 0x70, 0, 0, /* bottom */ 0x12, 0x30, 0, 0 /* top */});
}

// An icon of 2 x 2 pixels, 4 bits, with an AND mask that clears the top-right pixel.
Bytes IconFile() {
    Bytes image = InfoHeader(2, 4, 4, 0);
    const Bytes palette = GreyPalette(16);
    image.insert(image.end(), palette.begin(), palette.end());
    image.insert(image.end(), {0x9A, 0, 0, 0, /* bottom */ 0x5C, 0, 0, 0 /* top */});
    image.insert(image.end(), {0, 0, 0, 0, /* bottom */ 0x40, 0, 0, 0 /* top: 2nd pixel */});
    Bytes file;
    Append(file, 0, 2);
    Append(file, 1, 2);
    Append(file, 1, 2);
    file.insert(file.end(), {2, 2, 16, 0});
    Append(file, 1, 2);
    Append(file, 4, 2);
    Append(file, static_cast<std::uint32_t>(image.size()), 4);
    Append(file, 22, 4);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// One header field of a valid file set to a hostile value: (offset, byte width, value).
struct FieldChange {
    const char* what;
    std::size_t at;
    int width;
    std::uint32_t value;
};

DWORD Grey(int index) {
    return static_cast<DWORD>(index) * 0x111111;
}

} // namespace

TEST(DibFile, EachDepthDecodesTopRowFirst) {
    struct Case {
        const char* what;
        Bytes file;
        LONG width;
        LONG height;
        std::vector<DWORD> pixels;
    };
    const Case cases[] = {
        {"4 bits, bottom-up, padded rows",
         FourBitFile(),
         3,
         2,
         {Grey(1), Grey(2), Grey(3), Grey(15), Grey(0), Grey(7)}},
        {"1 bit, a row across two bytes",
         BitmapFile(InfoHeader(9, 2, 1, 0), {0, 0, 0, 0, 0x30, 0x20, 0x10, 0},
                    {0x00, 0x80, 0, 0, /* bottom: last pixel set */ 0xA0, 0x00, 0, 0}),
         9,
         2,
         {0x102030, 0, 0x102030, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x102030}},
        {"8 bits, top-down, a short palette",
         BitmapFile(InfoHeader(2, -2, 8, 3), GreyPalette(3), {0, 1, 0, 0, 2, 2, 0, 0}),
         2,
         2,
         {Grey(0), Grey(1), Grey(2), Grey(2)}},
        {"24 bits, blue-green-red order",
         BitmapFile(InfoHeader(2, 1, 24, 0), {}, {0x01, 0x02, 0x03, 0xAA, 0xBB, 0xCC, 0, 0}),
         2,
         1,
         {0x030201, 0xCCBBAA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibImage image;
        ASSERT_EQ(DecodeBitmapFile(c.file.data(), c.file.size(), image), TRUE);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels, c.pixels);
        EXPECT_TRUE(image.transparent.empty());
    }
}

TEST(DibFile, HostileBitmapHeadersAreRefused) {
    // Each case changes one field of a valid 4-bit file.
    constexpr std::size_t INFO = 14;
    const FieldChange cases[] = {
        {"not a bitmap file", 0, 2, 'B' | 'A' << 8},
        {"file size beyond the buffer", 2, 4, 200},
        {"rows beyond the buffer", 10, 4, 118 + 9},
        {"rows inside the palette", 10, 4, 100},
        {"rows offset far away", 10, 4, 0xFFFFFFF0u},
        {"header too small", INFO, 4, 12},
        {"header larger than the buffer", INFO, 4, 1000},
        {"header size wrapping round", INFO, 4, 0xFFFFFFFFu},
        {"zero width", INFO + 4, 4, 0},
        {"negative width", INFO + 4, 4, static_cast<std::uint32_t>(-3)},
        {"absurd width", INFO + 4, 4, 0x7FFFFFFF},
        {"width just above the limit", INFO + 4, 4, DIB_MAX_SIDE + 1},
        {"zero height", INFO + 8, 4, 0},
        {"most negative height", INFO + 8, 4, 0x80000000u},
        {"absurd height", INFO + 8, 4, 0x7FFFFFFF},
        {"two planes", INFO + 12, 2, 2},
        {"16 bits per pixel", INFO + 14, 2, 16},
        {"32 bits per pixel", INFO + 14, 2, 32},
        {"2 bits per pixel", INFO + 14, 2, 2},
        {"run-length compressed", INFO + 16, 4, 2},
        {"bit-field compressed", INFO + 16, 4, 3},
        {"image size beyond the buffer", INFO + 20, 4, 9},
        {"more colours than 4 bits hold", INFO + 32, 4, 17},
        {"a colour count that overflows", INFO + 32, 4, 0x40000001u},
        {"a pixel beyond a 2-colour palette", INFO + 32, 4, 2},
    };
    for (const FieldChange& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = FourBitFile();
        PutAt(file, c.at, c.value, c.width);
        DibImage image;
        image.width = 99;
        EXPECT_EQ(DecodeBitmapFile(file.data(), file.size(), image), FALSE);
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(DibFile, LargestSidesWithTooFewBytesAreRefused) {
    // The largest sides the decoder accepts, with a few bytes of rows: refused on the length.
    const Bytes file = BitmapFile(InfoHeader(DIB_MAX_SIDE, -DIB_MAX_SIDE, 24, 0), {}, {1, 2, 3, 0});
    DibImage image;
    EXPECT_EQ(DecodeBitmapFile(file.data(), file.size(), image), FALSE);
    EXPECT_EQ(DecodeBitmapFile(nullptr, 0, image), FALSE);
}

TEST(DibFile, EveryTruncationIsRefused) {
    for (const Bytes& whole : {FourBitFile(), IconFile()}) {
        const bool icon = whole[0] == 0;
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            // A copy of exactly `length` bytes, so that the sanitizers see any read beyond it,
            // with its size field made to agree with the cut, so that the later checks are met.
            Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            if (!icon && length >= 6) {
                PutAt(cut, 2, static_cast<std::uint32_t>(length), 4);
            } else if (icon && length >= 22) {
                PutAt(cut, 6 + 8, static_cast<std::uint32_t>(length - 22), 4);
            }
            DibImage image;
            const BOOL decoded = icon ? DecodeIconFile(cut.data(), cut.size(), image)
                                      : DecodeBitmapFile(cut.data(), cut.size(), image);
            EXPECT_EQ(decoded, FALSE);
        }
    }
}

TEST(DibFile, IconGivesColoursAndItsMask) {
    const Bytes file = IconFile();
    DibImage image;
    ASSERT_EQ(DecodeIconFile(file.data(), file.size(), image), TRUE);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<DWORD>{Grey(5), Grey(12), Grey(9), Grey(10)}));
    EXPECT_EQ(image.transparent, (Bytes{0, 1, 0, 0}));

    // The same image on its own, as an icon file stores it after its directory.
    DibImage alone;
    ASSERT_EQ(DecodeIconImage(file.data() + 22, file.size() - 22, alone), TRUE);
    EXPECT_EQ(alone.pixels, image.pixels);
    EXPECT_EQ(alone.transparent, image.transparent);
}

TEST(DibFile, HostileIconHeadersAreRefused) {
    constexpr std::size_t DIB = 22;
    const FieldChange cases[] = {
        {"reserved field set", 0, 2, 1},
        {"a cursor, not an icon", 2, 2, 2},
        {"no images", 4, 2, 0},
        {"more entries than the buffer holds", 4, 2, 0xFFFF},
        {"image bytes beyond the buffer", 6 + 8, 4, 1000},
        {"image bytes wrapping round", 6 + 8, 4, 0xFFFFFFFFu},
        {"image offset beyond the buffer", 6 + 12, 4, 1000},
        {"image offset wrapping round", 6 + 12, 4, 0xFFFFFFF0u},
        {"image bytes without the mask", 6 + 8, 4, 40 + 64 + 8},
        {"odd stored height", DIB + 8, 4, 3},
        {"negative stored height", DIB + 8, 4, static_cast<std::uint32_t>(-4)},
        {"a compressed image (not a DIB header)", DIB, 4, 0x474E5089u},
    };
    for (const FieldChange& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = IconFile();
        PutAt(file, c.at, c.value, c.width);
        DibImage image;
        EXPECT_EQ(DecodeIconFile(file.data(), file.size(), image), FALSE);
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_TRUE(image.transparent.empty());
    }
}
