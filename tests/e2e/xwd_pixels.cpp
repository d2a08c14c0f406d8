// Reads a screen dump in the X window dump format and reports on a rectangle of it: how many
// pixels are not black and a checksum of all of them; optionally writes the rectangle as PNG.
//   xwd_pixels DUMP X Y WIDTH HEIGHT [PNG]
// Prints "lit=<count> sum=<checksum> mixed2=<count>": mixed2 counts the 2 x 2 blocks, from the
// rectangle's corner on, whose pixels are not all alike (none in a picture magnified twice
// without smoothing). Exit status 2 for a file it cannot read.
#include "platform/png_image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

int ShiftOf(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int Fail(const char* why) {
    std::fprintf(stderr, "xwd_pixels: %s\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        return Fail("usage: xwd_pixels DUMP X Y WIDTH HEIGHT [PNG]");
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (bytes.size() < 100) {
        return Fail("not a screen dump");
    }
    // The header: 25 big-endian 32-bit fields, then the window name, then the colour map.
    std::uint32_t headerSize = BigEndian32(bytes, 0);
    std::uint32_t width = BigEndian32(bytes, 16);
    std::uint32_t height = BigEndian32(bytes, 20);
    std::uint32_t byteOrder = BigEndian32(bytes, 28);
    std::uint32_t bitsPerPixel = BigEndian32(bytes, 44);
    std::uint32_t bytesPerLine = BigEndian32(bytes, 48);
    std::uint32_t masks[3] = {BigEndian32(bytes, 56), BigEndian32(bytes, 60),
                              BigEndian32(bytes, 64)};
    std::uint32_t colours = BigEndian32(bytes, 76);
    std::size_t pixelsAt = std::size_t{headerSize} + std::size_t{colours} * 12;
    // Pixels of 3 or 4 bytes; rows may be padded beyond width x pixel size.
    std::uint32_t bytesPerPixel = bitsPerPixel / 8;
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || bytesPerLine < width * bytesPerPixel ||
        pixelsAt + std::size_t{bytesPerLine} * height > bytes.size()) {
        return Fail("only complete 24- and 32-bit dumps are read");
    }
    long x0 = std::atol(argv[2]), y0 = std::atol(argv[3]);
    long w = std::atol(argv[4]), h = std::atol(argv[5]);
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > long(width) || y0 + h > long(height)) {
        return Fail("the rectangle is not inside the dump");
    }
    long lit = 0;
    std::uint64_t sum = 1469598103934665603ull;
    std::vector<std::uint32_t> rgb;
    for (long y = y0; y < y0 + h; ++y) {
        for (long x = x0; x < x0 + w; ++x) {
            std::size_t at =
                pixelsAt + std::size_t(y) * bytesPerLine + std::size_t(x) * bytesPerPixel;
            std::uint32_t raw = 0;
            for (std::uint32_t k = 0; k < bytesPerPixel; ++k) {
                std::uint32_t byte = bytes[at + k];
                raw |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (bytesPerPixel - 1 - k));
            }
            std::uint32_t colour = 0;
            for (int c = 0; c < 3; ++c) {
                colour = (colour << 8) | ((raw & masks[c]) >> ShiftOf(masks[c]) & 0xFF);
            }
            lit += colour != 0 ? 1 : 0;
            sum = (sum ^ colour) * 1099511628211ull;
            rgb.push_back(colour);
        }
    }
    long mixed2 = 0;
    for (long y = 0; y + 1 < h; y += 2) {
        for (long x = 0; x + 1 < w; x += 2) {
            std::uint32_t corner = rgb[std::size_t(y * w + x)];
            bool alike = rgb[std::size_t(y * w + x + 1)] == corner &&
                         rgb[std::size_t((y + 1) * w + x)] == corner &&
                         rgb[std::size_t((y + 1) * w + x + 1)] == corner;
            mixed2 += alike ? 0 : 1;
        }
    }
    std::printf("lit=%ld sum=%016llx mixed2=%ld\n", lit, static_cast<unsigned long long>(sum),
                mixed2);
    if (argc > 6) {
        std::string error;
        if (!WritePngFile(argv[6], int(w), int(h), rgb, error)) {
            std::fprintf(stderr, "xwd_pixels: %s\n", error.c_str());
        }
    }
    return 0;
}
