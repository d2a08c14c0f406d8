// PNG chunks with their CRC-32, and a zlib stream of stored blocks with its Adler-32.
#include "tools/bitmaps/png_preview.h"

#include <algorithm>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG lengths, sizes and checksums, and the Adler-32 that ends a zlib stream, have their most
// significant byte first.
void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Works bit by bit without a table, lowest bit first, which is why the polynomial is in its
// reflected form. The four letters IEND alone give 0xAE426082.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc & 1 ? crc >> 1 ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// The length counts only the data, but the CRC covers the type letters as well, so the two are
// joined first. With empty data the length is 0 and the CRC is that of the type.
void PutChunk(Bytes& out, const std::string& type, const Bytes& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// zlib framing around deflate blocks of type 0 (stored), at most 65535 bytes each.
Bytes StoredZlib(const Bytes& raw) {
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x7801 is 31
    // * 991.
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once because even empty input needs one block marked as last.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The length and its complement go low byte first. For 70000 bytes the second block holds
        // 4465, or 0x1171, written as 71 11 8E EE.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The checksum covers the raw bytes, not the block headers. Reducing at each byte keeps both
    // sums below 65521, so they cannot overflow.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, b << 16 | a);
    return out;
}

} // namespace

// Needs at least width * height entries in rgb. Each row becomes a filter byte and three bytes a
// pixel, so a 2 x 2 picture gives 14 raw bytes.
Bytes PngBytes(int width, int height, const std::vector<std::uint32_t>& rgb) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = rgb[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<std::uint8_t>(pixel >> 16));
            raw.push_back(static_cast<std::uint8_t>(pixel >> 8));
            raw.push_back(static_cast<std::uint8_t>(pixel));
        }
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}
