// Writing bitmap and icon files, field by field in little-endian order.
#include "tools/bitmaps/dib_writer.h"

#include "tools/bitmaps/palette.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t FILE_HEADER_BYTES = 14;
constexpr std::uint32_t INFO_HEADER_BYTES = 40;
constexpr std::uint32_t PALETTE_BYTES = 4 * PALETTE_SIZE;

void PutWord(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutDword(Bytes& out, std::uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

std::uint32_t ColourRowBytes(const PixelMap& map) {
    return (static_cast<std::uint32_t>(map.width) * 4 + 31) / 32 * 4;
}

std::uint32_t MaskRowBytes(const PixelMap& map) {
    return (static_cast<std::uint32_t>(map.width) + 31) / 32 * 4;
}

// Information header and palette. `storedHeight` is twice the picture's height in an icon.
void PutInfoHeaderAndPalette(Bytes& out, const PixelMap& map, std::uint32_t storedHeight,
                             std::uint32_t imageBytes) {
    PutDword(out, INFO_HEADER_BYTES);
    PutDword(out, static_cast<std::uint32_t>(map.width));
    PutDword(out, storedHeight);
    PutWord(out, 1);  // planes
    PutWord(out, 4);  // bits per pixel
    PutDword(out, 0); // uncompressed
    PutDword(out, imageBytes);
    PutDword(out, 0); // horizontal resolution: not given
    PutDword(out, 0); // vertical resolution: not given
    PutDword(out, PALETTE_SIZE);
    PutDword(out, 0); // every colour is important
    for (const PaletteColour& colour : PALETTE) {
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
}

// The colour rows, bottom row first, two pixels a byte with the left one in the high half.
void PutColourRows(Bytes& out, const PixelMap& map) {
    const std::uint32_t rowBytes = ColourRowBytes(map);
    for (int y = map.height - 1; y >= 0; --y) {
        const std::uint8_t* row = map.indices.data() + static_cast<std::size_t>(y) * map.width;
        for (std::uint32_t b = 0; b < rowBytes; ++b) {
            const std::uint32_t x = 2 * b;
            const std::uint32_t high = x < static_cast<std::uint32_t>(map.width) ? row[x] : 0;
            const std::uint32_t low =
                x + 1 < static_cast<std::uint32_t>(map.width) ? row[x + 1] : 0;
            out.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
    }
}

} // namespace

Bytes BitmapFileBytes(const PixelMap& map) {
    const std::uint32_t imageBytes = ColourRowBytes(map) * static_cast<std::uint32_t>(map.height);
    const std::uint32_t pixelOffset = FILE_HEADER_BYTES + INFO_HEADER_BYTES + PALETTE_BYTES;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    PutDword(out, pixelOffset + imageBytes);
    PutDword(out, 0); // reserved
    PutDword(out, pixelOffset);
    PutInfoHeaderAndPalette(out, map, static_cast<std::uint32_t>(map.height), imageBytes);
    PutColourRows(out, map);
    return out;
}

Bytes IconFileBytes(const PixelMap& map) {
    constexpr std::uint32_t DIRECTORY_BYTES = 6 + 16;
    const std::uint32_t height = static_cast<std::uint32_t>(map.height);
    const std::uint32_t imageBytes = (ColourRowBytes(map) + MaskRowBytes(map)) * height;
    Bytes out;
    PutWord(out, 0); // reserved
    PutWord(out, 1); // an icon, not a cursor
    PutWord(out, 1); // one image
    out.push_back(static_cast<std::uint8_t>(map.width));
    out.push_back(static_cast<std::uint8_t>(map.height));
    out.push_back(PALETTE_SIZE);
    out.push_back(0); // reserved
    PutWord(out, 1);  // planes
    PutWord(out, 4);  // bits per pixel
    PutDword(out, INFO_HEADER_BYTES + PALETTE_BYTES + imageBytes);
    PutDword(out, DIRECTORY_BYTES);
    PutInfoHeaderAndPalette(out, map, 2 * height, imageBytes);
    PutColourRows(out, map);
    out.insert(out.end(), static_cast<std::size_t>(MaskRowBytes(map)) * height, 0);
    return out;
}
