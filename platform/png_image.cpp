// A PNG file as a signature and three chunks (header, one compressed data chunk, end), each with
// its CRC-32; rows unfiltered, which suits the view's large black areas well enough.
#include "platform/png_image.h"

#include "platform/file_replacement.h"

#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Length, type, data and the CRC-32 of type and data.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Each row behind its filter byte 0 (none), three bytes a pixel: red, green, blue.
Bytes RawRows(int width, int height, const std::vector<std::uint32_t>& rgb) {
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(height) * (3 * static_cast<std::size_t>(width) + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint32_t* row = &rgb[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            raw.push_back(static_cast<std::uint8_t>(row[x] >> 16));
            raw.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            raw.push_back(static_cast<std::uint8_t>(row[x]));
        }
    }
    return raw;
}

} // namespace

std::vector<std::uint8_t> PngFileBytes(int width, int height,
                                       const std::vector<std::uint32_t>& rgb) {
    if (width < 1 || width > PNG_MAX_SIDE || height < 1 || height > PNG_MAX_SIDE ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    Bytes raw = RawRows(width, height, rgb);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    return file;
}

bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<std::uint32_t>& rgb, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = path + ": cannot write the picture: " + why;
        return false;
    };
    Bytes bytes = PngFileBytes(width, height, rgb);
    if (bytes.empty()) {
        return fail("no picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels can be made of " + std::to_string(rgb.size()) + " pixels");
    }
    std::string why;
    if (!ReplaceFileContents(path, bytes.data(), bytes.size(), why)) {
        return fail(why);
    }
    return true;
}
