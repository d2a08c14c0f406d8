// Pixel conversion, the centring rule and the records' 16-bit coordinates, for every double.
#include "display/frame_drawing.h"
#include "display/sprite_drawing.h"
#include "display/view_pixels.h"
#include "display/view_zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

TEST(ToPixel, AddsOneHalfAndTruncatesTowardZero) {
    struct Case {
        double v;
        int pixel;
    };
    // Below zero this differs from rounding to nearest: -1.2 + 0.5 = -0.7 gives 0, not -1, and
    // -1.6 + 0.5 = -1.1 gives -1.
    const Case cases[] = {
        {2.5, 3},
        {2.49, 2},
        {-0.4, 0},
        {-1.2, 0},
        {-1.6, -1},
        {-2.5, -2},
        {10.4, 10},
        {10.5, 11},
        {0.0, 0},
        {-0.0, 0},
        {32767.4, 32767},
        {2147483646.4, 2147483646},
        {-2147483648.4, -2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToPixel(c.v), c.pixel) << c.v;
    }
}

TEST(ToPixel, SaturatesBeyondThe32BitRangeAndSendsNanOutsideAnyView) {
    struct Case {
        double v;
        int pixel;
    };
    // 2147483647.4 + 0.5 still truncates to INT32_MAX, while 2147483647.6 + 0.5 passes 2^31 and
    // must be clamped. A plain cast of such a value, or of nan, to int is undefined in C++.
    const Case cases[] = {
        {2147483647.4, INT32_MAX},  {2147483647.6, INT32_MAX}, {1e300, INT32_MAX}, {inf, INT32_MAX},
        {-2147483648.6, INT32_MIN}, {-1e300, INT32_MIN},       {-inf, INT32_MIN},  {nan, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToPixel(c.v), c.pixel) << c.v;
    }
}

TEST(RecordCoordinate, KeepsTheLow16BitsOfThePixel) {
    struct Case {
        double v;
        std::int16_t coordinate;
    };
    // The pixel is saturated to 32 bits first, then cut: 40000 becomes 40000 - 65536 = -25536,
    // 1e300 becomes 0x7FFFFFFF and so -1, and -1e300 becomes 0x80000000 and so 0. Nan is the
    // exception: it gives INT16_MIN, not the 0 that the low bits of its pixel would give.
    const Case cases[] = {
        {120.4, 120}, {-1.6, -1},        {32767.0, 32767},   {32768.0, -32768}, {65535.0, -1},
        {65536.0, 0}, {40000.0, -25536}, {-32769.0, -32768}, {-32769.6, 32767}, {1e300, -1},
        {inf, -1},    {-1e300, 0},       {-inf, 0},          {nan, INT16_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordCoordinate(c.v), c.coordinate) << c.v;
    }
}

TEST(CentredEdge, PutsHalfThePictureBeforeThePositionAndSaturates) {
    struct Case {
        long long position;
        long long offset;
        LONG size;
        int edge;
    };
    // The edge is position + offset - size / 2 with the half truncated: 100 - 30 - 4 = 66, and
    // size 19 gives 100 - 9 = 91, the odd pixel falling after the position. The last two cases
    // leave the int range and stop at its ends.
    const Case cases[] = {
        {100, 0, 8, 96},
        {100, 0, 19, 91},
        {100, 0, 20, 90},
        {100, -30, 8, 66},
        {0, 0, 0, 0},
        {-1, 0, 8, -5},
        {INT32_MIN, -5, 8, INT32_MIN},
        {INT32_MAX, 100, 8, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredEdge(c.position, c.offset, c.size), c.edge)
            << c.position << " + " << c.offset << ", size " << c.size;
    }
}

} // namespace
