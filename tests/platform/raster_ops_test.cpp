// Blits, pattern fills, lines and bitmaps on memory contexts, checked pixel by pixel.
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A memory context holding a width x height bitmap filled with one colour.
struct Canvas {
    HDC context = nullptr;
    HBITMAP bitmap = nullptr;
    // The bitmap that came with the new context. It is kept so that the destructor can select it
    // again and thereby free the canvas's own bitmap for deletion.
    HGDIOBJ original = nullptr;
    int width = 0;
    int height = 0;

    // Selecting the bitmap makes it the surface that blits and lines on the context draw to. Width
    // and height are kept for Pixels, which has to know how far to read.
    Canvas(int w, int h, COLORREF fill) : width(w), height(h) {
        // A COLORREF has red in its lowest byte, while a 32-bit bitmap pixel has blue there, so
        // red and blue change places. RGB(10, 20, 30) is 0x1E140A as a COLORREF and is stored as
        // 0x0A141E.
        std::vector<DWORD> pixels(static_cast<std::size_t>(w) * h,
                                  ((fill & 0xFF) << 16) | (fill & 0xFF00) | ((fill >> 16) & 0xFF));
        bitmap = CreateBitmap(w, h, 1, 32, pixels.data());
        context = CreateCompatibleDC(nullptr);
        original = SelectObject(context, bitmap);
    }
    // The order matters: a bitmap that is still selected into a context is not deleted, so the
    // original goes back in first.
    ~Canvas() {
        SelectObject(context, original);
        DeleteDC(context);
        DeleteObject(bitmap);
    }
    // Reads row by row from the top, so pixel (x, y) is at index y * width + x. Expected vectors
    // in the tests are built in the same order.
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> all;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                all.push_back(GetPixel(context, x, y));
            }
        }
        return all;
    }
};

TEST(RasterOperations, EachOperationCombinesEveryPixelAsItsTruthTableSays) {
    struct Row {
        DWORD operation;
        COLORREF source;
        COLORREF destination;
        COLORREF expected;
    };
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF mixed = RGB(0x5A, 0xC3, 0x0F);
    // The mixed colour has different bits in each channel, so the partial masks show the operation
    // bit by bit. For SRCAND, 0xF0 & 0x5A is 0x50, 0x0F & 0xC3 is 0x03 and 0xFF & 0x0F is 0x0F.
    // For SRCPAINT, 0x05 | 0x5A is 0x5F, 0x30 | 0xC3 is 0xF3 and 0xF0 | 0x0F is 0xFF.
    const Row rows[] = {
        {SRCCOPY, red, mixed, red},
        {SRCCOPY, black, mixed, black},
        {SRCAND, white, mixed, mixed}, // a white mask pixel keeps the destination
        {SRCAND, black, mixed, black}, // a black one clears it
        {SRCAND, RGB(0xF0, 0x0F, 0xFF), mixed, RGB(0x50, 0x03, 0x0F)},
        {SRCPAINT, black, mixed, mixed}, // a black image pixel keeps the destination
        {SRCPAINT, red, black, red},
        {SRCPAINT, RGB(0x05, 0x30, 0xF0), mixed, RGB(0x5F, 0xF3, 0xFF)},
        {BLACKNESS, red, mixed, black},
    };
    // Both canvases are made anew for each row, so no result depends on the operation before it.
    // The blit covers the whole target, hence six equal pixels.
    for (const Row& row : rows) {
        Canvas source(3, 2, row.source);
        Canvas target(3, 2, row.destination);
        ASSERT_TRUE(BitBlt(target.context, 0, 0, 3, 2, source.context, 0, 0, row.operation));
        EXPECT_EQ(target.Pixels(), std::vector<COLORREF>(6, row.expected))
            << std::hex << "operation " << row.operation << " source " << row.source;
    }
}

TEST(RasterOperations, BlitsAreClippedAtEveryEdgeOfTheDestination) {
    const COLORREF fill = RGB(10, 20, 30);
    const COLORREF ink = RGB(200, 100, 50);
    struct Row {
        int x;
        int y;
    };
    // The last three lie as far away as a coordinate can: a position that is no number or is
    // infinite is drawn there.
    for (Row at :
         {Row{-2, -2}, Row{3, -1}, Row{-1, 4}, Row{4, 3}, Row{-10, 0}, Row{6, 6}, Row{INT_MIN, 0},
          Row{INT_MAX, 2}, Row{1, INT_MIN}, Row{INT_MIN, INT_MIN}, Row{1, INT_MAX}}) {
        // The 4 x 4 source overhangs a different edge or corner in each case. At (-2, -2) only
        // columns 0-1 and rows 0-1 of the target take ink; at (-10, 0) and (6, 6) nothing does.
        Canvas source(4, 4, ink);
        Canvas target(6, 6, fill);
        BitBlt(target.context, at.x, at.y, 4, 4, source.context, 0, 0, SRCCOPY);
        std::vector<COLORREF> expected;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                // The far edges are computed as long long, which can hold INT_MAX + 4 where an int
                // would overflow.
                bool inside = x >= at.x && x < at.x + 4LL && y >= at.y && y < at.y + 4LL;
                expected.push_back(inside ? ink : fill);
            }
        }
        EXPECT_EQ(target.Pixels(), expected) << "at " << at.x << "," << at.y;
    }
}

TEST(RasterOperations, BlitReadsOnlyPixelsThatTheSourceHas) {
    Canvas source(2, 2, RGB(1, 2, 3));
    Canvas target(4, 4, RGB(9, 9, 9));
    // Reading starts at (1, 1) of a 2 x 2 source, so just one of the sixteen requested pixels
    // exists. It lands at (0, 0), and the other fifteen target pixels must keep their colour.
    BitBlt(target.context, 0, 0, 4, 4, source.context, 1, 1, SRCCOPY);
    std::vector<COLORREF> expected(16, RGB(9, 9, 9));
    expected[0] = RGB(1, 2, 3);
    EXPECT_EQ(target.Pixels(), expected);
}

TEST(RasterOperations, OverlappingCopyWithinOneBitmapReadsBeforeWriting) {
    Canvas canvas(4, 1, RGB(0, 0, 0));
    // Gives the four pixels the red values 1, 2, 3, 4, so that each can be recognised after the
    // move.
    for (int x = 0; x < 4; ++x) {
        SetPixel(canvas.context, x, 0, RGB(x + 1, 0, 0));
    }
    // Pixels 0-2 move one to the right, over part of themselves. The result must be 1, 1, 2, 3; a
    // plain copy from left to right would read what it had just written and give 1, 1, 1, 1.
    BitBlt(canvas.context, 1, 0, 3, 1, canvas.context, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Pixels(),
              (std::vector<COLORREF>{RGB(1, 0, 0), RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)}));
}

TEST(RasterOperations, PatBltFillsTheRectangleWithTheSelectedBrushClipped) {
    Canvas canvas(5, 4, RGB(7, 7, 7));
    SelectObject(canvas.context, GetStockObject(GRAY_BRUSH));
    // The 10 x 10 rectangle runs over the right and bottom edges, which leaves columns 2-4 and
    // rows 1-3 to be filled.
    EXPECT_TRUE(PatBlt(canvas.context, 2, 1, 10, 10, PATCOPY));
    SelectObject(canvas.context, GetStockObject(BLACK_BRUSH));
    // Four pixels from -3 reach up to and including 0, so this fill touches the top left pixel
    // alone.
    EXPECT_TRUE(PatBlt(canvas.context, -3, -3, 4, 4, PATCOPY));
    std::vector<COLORREF> expected;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            COLORREF pixel = RGB(7, 7, 7);
            if (x >= 2 && y >= 1) {
                pixel = RGB(128, 128, 128);
            }
            if (x == 0 && y == 0) {
                pixel = RGB(0, 0, 0);
            }
            expected.push_back(pixel);
        }
    }
    EXPECT_EQ(canvas.Pixels(), expected);
    EXPECT_FALSE(PatBlt(canvas.context, 0, 0, 1, 1, SRCCOPY)) << "a pattern fill has no source";
}

TEST(Lines, XorLineDrawnTwiceLeavesEveryPixelAsItWas) {
    struct Segment {
        int x0, y0, x1, y1;
    };
    // Shallow, steep, vertical, horizontal and diagonal lines, one line in both directions, one of
    // no length, and one whose two ends lie outside the 16 x 16 canvas.
    const Segment segments[] = {{1, 1, 14, 3}, {14, 3, 1, 1}, {7, 7, 7, 0},     {0, 12, 12, 0},
                                {3, 3, 3, 3},  {2, 9, 13, 9}, {-5, -3, 20, 18}, {5, 1, 6, 14}};
    for (const Segment& s : segments) {
        Canvas canvas(16, 16, RGB(0, 0, 0));
        // Puts one coloured pixel in each column. The XOR is then tried on a background that is
        // not plain black, where merely clearing the line would be noticed.
        for (int i = 0; i < 16; ++i) {
            SetPixel(canvas.context, i, (i * 7) % 16, RGB(i * 13, 200 - i, 77));
        }
        std::vector<COLORREF> before = canvas.Pixels();
        SelectObject(canvas.context, GetStockObject(WHITE_PEN));
        // SetROP2 returns the mode it replaces, which also shows that a new context starts with
        // R2_COPYPEN.
        EXPECT_EQ(SetROP2(canvas.context, R2_XORPEN), R2_COPYPEN);
        MoveToEx(canvas.context, s.x0, s.y0, nullptr);
        LineTo(canvas.context, s.x1, s.y1);
        std::vector<COLORREF> once = canvas.Pixels();
        // LineTo leaves the current position at the end of the line, so it has to be set back.
        // Drawing back from the end instead would leave out the other end point, and the two
        // passes would not cancel.
        MoveToEx(canvas.context, s.x0, s.y0, nullptr);
        LineTo(canvas.context, s.x1, s.y1);
        EXPECT_EQ(canvas.Pixels(), before) << s.x0 << "," << s.y0 << " to " << s.x1 << "," << s.y1;
        bool isPoint = s.x0 == s.x1 && s.y0 == s.y1;
        // The end point is not drawn, so a line that starts on its end point has no pixels at all.
        EXPECT_EQ(once != before, !isPoint) << "a line changes pixels unless it has no length";
    }
}

TEST(Lines, LineCoversItsPixelsUpToButNotIncludingTheEndPoint) {
    Canvas canvas(6, 3, RGB(0, 0, 0));
    SelectObject(canvas.context, GetStockObject(WHITE_PEN));
    SetROP2(canvas.context, R2_XORPEN);
    MoveToEx(canvas.context, 1, 1, nullptr);
    // From x = 1 to x = 5 the line covers x = 1 to 4. In row 1 of a canvas six wide these are
    // indices 7 to 10.
    LineTo(canvas.context, 5, 1);
    const COLORREF w = RGB(255, 255, 255);
    const COLORREF b = RGB(0, 0, 0);
    EXPECT_EQ(canvas.Pixels(),
              (std::vector<COLORREF>{b, b, b, b, b, b, b, w, w, w, w, b, b, b, b, b, b, b}));
}

TEST(Bitmaps, GetObjectDescribesABitmapAndLeavesTheRecordAloneOtherwise) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 19, 11);
    BITMAP record{};
    // On success the return value is the number of bytes stored, and 0 means failure.
    EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), &record), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(record.bmWidth, 19);
    EXPECT_EQ(record.bmHeight, 11);
    BITMAP untouched{};
    // A marker value: it must survive the null handle and the brush, neither of which is a bitmap.
    untouched.bmWidth = 123;
    EXPECT_EQ(GetObjectA(nullptr, sizeof(BITMAP), &untouched), 0);
    EXPECT_EQ(GetObjectA(GetStockObject(BLACK_BRUSH), sizeof(BITMAP), &untouched), 0);
    EXPECT_EQ(untouched.bmWidth, 123);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), &untouched), 0) << "a deleted bitmap is gone";
}

TEST(Bitmaps, ABitmapSelectedIntoAContextIsNotDeleted) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    HDC context = CreateCompatibleDC(nullptr);
    HGDIOBJ original = SelectObject(context, bitmap);
    // A refused deletion must leave the bitmap whole, because the same handle is deleted
    // successfully once the context has let go of it.
    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(context, original);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(context);
}

} // namespace
