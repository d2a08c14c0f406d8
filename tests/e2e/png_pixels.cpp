// Reads a compositor's screenshot (8-bit RGB PNG) and reports on a rectangle of it: how many of
// its pixels are black, how many are not (lit) and how many of those are white.
//   png_pixels SCREENSHOT X Y WIDTH HEIGHT
// Prints "black=<count> lit=<count> white=<count>". Exit status 2 for a file it cannot read or
// a rectangle outside the picture, 3 for a screenshot with an alpha channel: the screenshooter
// writes one only when some pixel of the screen is not opaque.
#include "tests/support/png_reading.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "png_pixels: %s\n", why.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        return Fail("usage: png_pixels SCREENSHOT X Y WIDTH HEIGHT");
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::string error;
    std::vector<std::uint8_t> bytes = ReadFileBytes(argv[1]);
    constexpr std::size_t colourTypeAt = 25; // in the header chunk, after the signature
    constexpr std::uint8_t withAlpha = 6;
    if (bytes.size() > colourTypeAt && bytes[colourTypeAt] == withAlpha) {
        std::fprintf(stderr, "png_pixels: %s: pixels of the screen are not opaque\n", argv[1]);
        return 3;
    }
    if (!DecodePng(bytes, width, height, rgb, error)) {
        return Fail(std::string(argv[1]) + ": " + error);
    }
    long x0 = std::atol(argv[2]), y0 = std::atol(argv[3]);
    long w = std::atol(argv[4]), h = std::atol(argv[5]);
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > width || y0 + h > height) {
        return Fail("the rectangle is not inside the screenshot");
    }
    long black = 0, lit = 0, white = 0;
    for (long y = y0; y < y0 + h; ++y) {
        for (long x = x0; x < x0 + w; ++x) {
            std::uint32_t colour = rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            black += colour == 0 ? 1 : 0;
            lit += colour != 0 ? 1 : 0;
            white += colour == 0xFFFFFF ? 1 : 0;
        }
    }
    std::printf("black=%ld lit=%ld white=%ld\n", black, lit, white);
    return 0;
}
