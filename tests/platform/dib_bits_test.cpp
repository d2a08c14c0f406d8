// GetDIBits on bitmaps of known pixels: both row orders, part of the rows, the description it
// fills, and the arguments it refuses.
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads a small bitmap back through GetDIBits and compares the result pixel by pixel. KnownPixels
// supplies both the fixture's bitmap and the expected values, and InfoFor describes the layout a
// read asks for, which the tests vary or spoil one field at a time. Buffers prefilled with
// 0xDEADBEEF show which pixels a call left alone. The bitmap stays out of any context while it is
// read, except where a test checks that very refusal. Width and height differ, so a mix-up of the
// two shows.
constexpr int WIDTH = 3;
constexpr int HEIGHT = 4;

// Every pixel different: 0x00RRGGBB with its row in red and its column in blue.
std::vector<DWORD> KnownPixels() {
    std::vector<DWORD> pixels;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The shift binds tighter than the OR, so row 2, column 1 becomes 0x00125A01. The top
            // byte stays 0, which keeps each pixel distinct from the 0xDEADBEEF filler.
            pixels.push_back(static_cast<DWORD>(0x10 + y) << 16 | 0x5A00 | static_cast<DWORD>(x));
        }
    }
    return pixels;
}

// The sign of the height chooses the row order: negative puts the top row first, positive the
// bottom row. At 32 bits a pixel rows need no padding, so a buffer takes exactly `width` DWORDs a
// row.
BITMAPINFO InfoFor(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class DibBits : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<DWORD> pixels = KnownPixels();
        bitmap = CreateBitmap(WIDTH, HEIGHT, 1, 32, pixels.data());
        context = CreateCompatibleDC(nullptr);
        // A fatal failure in SetUp keeps the test body from running without a bitmap.
        ASSERT_NE(bitmap, nullptr);
    }
    void TearDown() override {
        // Deleted before the bitmap, which could not be deleted while selected into it.
        DeleteDC(context);
        DeleteObject(bitmap);
    }
    HBITMAP bitmap = nullptr;
    HDC context = nullptr;
};

TEST_F(DibBits, CopiesRowsTopDownOrBottomUpAsTheHeightSays) {
    const std::vector<DWORD> known = KnownPixels();
    std::vector<DWORD> topDown(WIDTH * HEIGHT, 0xDEADBEEF);
    BITMAPINFO info = InfoFor(WIDTH, -HEIGHT);
    EXPECT_EQ(GetDIBits(context, bitmap, 0, HEIGHT, topDown.data(), &info, DIB_RGB_COLORS), HEIGHT);
    EXPECT_EQ(topDown, known);

    std::vector<DWORD> bottomUp(WIDTH * HEIGHT, 0xDEADBEEF);
    info = InfoFor(WIDTH, HEIGHT);
    EXPECT_EQ(GetDIBits(context, bitmap, 0, HEIGHT, bottomUp.data(), &info, DIB_RGB_COLORS),
              HEIGHT);
    for (int line = 0; line < HEIGHT; ++line) {
        for (int x = 0; x < WIDTH; ++x) {
            EXPECT_EQ(bottomUp[line * WIDTH + x], known[(HEIGHT - 1 - line) * WIDTH + x])
                << "line " << line << " column " << x;
        }
    }
}

TEST_F(DibBits, CopiesOnlyTheRowsAskedForWithinTheBitmap) {
    const std::vector<DWORD> known = KnownPixels();
    // Lines 2 and 3 of a top-down read are rows 2 and 3; asked for five, two exist.
    std::vector<DWORD> rows(5 * WIDTH, 0xDEADBEEF);
    BITMAPINFO info = InfoFor(WIDTH, -HEIGHT);
    EXPECT_EQ(GetDIBits(context, bitmap, 2, 5, rows.data(), &info, DIB_RGB_COLORS), 2);
    std::vector<DWORD> expected(known.begin() + 2 * WIDTH, known.end());
    // Six known pixels followed by nine fillers: the room for the three missing lines must stay
    // unwritten.
    expected.resize(5 * WIDTH, 0xDEADBEEF);
    EXPECT_EQ(rows, expected);
    // Line 0 of a bottom-up read is the bottom row.
    std::vector<DWORD> bottom(WIDTH, 0);
    info = InfoFor(WIDTH, HEIGHT);
    EXPECT_EQ(GetDIBits(context, bitmap, 0, 1, bottom.data(), &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(bottom, std::vector<DWORD>(known.end() - WIDTH, known.end()));
    // The first line asked for is one past the last, so there is nothing to copy.
    EXPECT_EQ(GetDIBits(context, bitmap, HEIGHT, 1, bottom.data(), &info, DIB_RGB_COLORS), 0);
}

TEST_F(DibBits, ReadsWhatWasDrawnIntoTheBitmapOnceSelectedOut) {
    // Keeps the context's own bitmap, which is selected back later to free this one for reading.
    HGDIOBJ original = SelectObject(context, bitmap);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // FillRect leaves out the right and bottom edges, so this covers columns 1 and 2 of rows 1 and
    // 2, the same range as the loops below.
    RECT area{1, 1, 3, 3};
    FillRect(context, &area, green);
    SetPixel(context, 0, 3, RGB(0x12, 0x34, 0x56));
    DeleteObject(green);

    std::vector<DWORD> pixels(WIDTH * HEIGHT, 0);
    BITMAPINFO info = InfoFor(WIDTH, -HEIGHT);
    EXPECT_EQ(GetDIBits(context, bitmap, 0, HEIGHT, pixels.data(), &info, DIB_RGB_COLORS), 0)
        << "a bitmap selected into a context is not read";
    SelectObject(context, original);
    ASSERT_EQ(GetDIBits(context, bitmap, 0, HEIGHT, pixels.data(), &info, DIB_RGB_COLORS), HEIGHT);
    std::vector<DWORD> expected = KnownPixels();
    for (int y = 1; y < 3; ++y) {
        for (int x = 1; x < 3; ++x) {
            expected[y * WIDTH + x] = 0x0000FF00;
        }
    }
    // Column 0 of row 3, the pixel set above. A COLORREF keeps red in its low byte, so RGB(0x12,
    // 0x34, 0x56) is 0x00563412 there and has its bytes swapped here.
    expected[3 * WIDTH] = 0x00123456; // surface order: red, green, blue
    EXPECT_EQ(pixels, expected);
}

TEST_F(DibBits, WithoutBitsFillsTheDescription) {
    BITMAPINFO info{};
    // The caller must give the header size even for a query; the other fields start at zero and
    // are filled in by the call.
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(GetDIBits(context, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), HEIGHT);
    EXPECT_EQ(info.bmiHeader.biWidth, WIDTH);
    // A positive height, so the description filled in is that of a bottom-up image.
    EXPECT_EQ(info.bmiHeader.biHeight, HEIGHT);
    EXPECT_EQ(info.bmiHeader.biPlanes, 1);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biCompression, BI_RGB);
    // Three by four pixels of four bytes each, 48 in all.
    EXPECT_EQ(info.bmiHeader.biSizeImage, static_cast<DWORD>(WIDTH * HEIGHT * 4));
}

// Each case departs from a valid call in one respect, so a refusal can be put down to that. A
// refused call returns 0 and must leave the buffer as it was.
TEST_F(DibBits, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        BITMAPINFO info;
        bool otherBitmap; // a handle that is no live bitmap
        bool noContext;
        bool noInfo;
        UINT usage;
    };
    BITMAPINFO wider = InfoFor(WIDTH + 1, -HEIGHT);
    BITMAPINFO taller = InfoFor(WIDTH, HEIGHT + 1);
    BITMAPINFO paletted = InfoFor(WIDTH, -HEIGHT);
    paletted.bmiHeader.biBitCount = 8;
    BITMAPINFO compressed = InfoFor(WIDTH, -HEIGHT);
    compressed.bmiHeader.biCompression = 1;
    BITMAPINFO shortHeader = InfoFor(WIDTH, -HEIGHT);
    // Smaller than a BITMAPINFOHEADER, which takes 40 bytes.
    shortHeader.bmiHeader.biSize = 12;
    const BITMAPINFO good = InfoFor(WIDTH, -HEIGHT);
    const Case cases[] = {
        {"width not the bitmap's", wider, false, false, false, DIB_RGB_COLORS},
        {"height not the bitmap's", taller, false, false, false, DIB_RGB_COLORS},
        {"8 bits per pixel", paletted, false, false, false, DIB_RGB_COLORS},
        {"compressed", compressed, false, false, false, DIB_RGB_COLORS},
        {"short header", shortHeader, false, false, false, DIB_RGB_COLORS},
        {"palette indices", good, false, false, false, DIB_PAL_COLORS},
        {"no bitmap", good, true, false, false, DIB_RGB_COLORS},
        {"no context", good, false, true, false, DIB_RGB_COLORS},
        {"no header", good, false, false, true, DIB_RGB_COLORS},
    };
    // A live handle of the wrong kind, so the call has to check what the object is and not just
    // that it exists.
    HBRUSH notABitmap = CreateSolidBrush(RGB(1, 2, 3));
    // Taken by value, because the table is const and GetDIBits wants a pointer to a description it
    // may write to.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DWORD> pixels(WIDTH * (HEIGHT + 1), 0xDEADBEEF);
        HBITMAP which = c.otherBitmap ? reinterpret_cast<HBITMAP>(notABitmap) : bitmap;
        EXPECT_EQ(GetDIBits(c.noContext ? nullptr : context, which, 0, HEIGHT, pixels.data(),
                            c.noInfo ? nullptr : &c.info, c.usage),
                  0);
        EXPECT_EQ(pixels, std::vector<DWORD>(WIDTH * (HEIGHT + 1), 0xDEADBEEF)) << "untouched";
    }
    DeleteObject(notABitmap);
}

} // namespace
