// The reader walks the chunks, concatenates the data chunks, inflates them to exactly the
// size the header implies and undoes each row's filter.
#include "tests/support/png_reading.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte is widened before its shift: left as a promoted int, a top byte of 0x80 or more would
// be shifted into the sign bit. Bytes 0, 0, 1, 2 give 258.
std::uint32_t BigEndian(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// Picks whichever of left, above and upper left lies nearest to a + b - c. Ties go to a, then b,
// and that order must match the encoder's. With a = 10, b = 20, c = 15 the estimate is 15, the
// distances are 5, 5 and 0, and c is returned.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Undoes the filters in place: each row of `stride` bytes behind its filter byte.
bool Unfilter(Bytes& raw, int height, std::size_t stride, std::string& error) {
    const int bpp = 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &raw[y * (stride + 1)];
        std::uint8_t filter = row[0];
        std::uint8_t* px = row + 1;
        const std::uint8_t* up = y > 0 ? &raw[(y - 1) * (stride + 1) + 1] : nullptr;
        // Runs left to right and top to bottom because a, b and c must be bytes already restored.
        // Neighbours outside the picture count as 0.
        for (std::size_t i = 0; i < stride; ++i) {
            int a = i >= bpp ? px[i - bpp] : 0;
            int b = up != nullptr ? up[i] : 0;
            int c = up != nullptr && i >= bpp ? up[i - bpp] : 0;
            int add = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                add = a;
                break;
            case 2:
                add = b;
                break;
            case 3:
                // The sum is taken in int, so 255 and 255 average to 255 instead of wrapping
                // first.
                add = (a + b) / 2;
                break;
            case 4:
                add = Paeth(a, b, c);
                break;
            default:
                error = "row " + std::to_string(y) + " has filter " + std::to_string(filter);
                return false;
            }
            // The cast keeps the sum modulo 256: 200 + 100 is stored as 44.
            px[i] = static_cast<std::uint8_t>(px[i] + add);
        }
    }
    return true;
}

} // namespace

bool DecodePng(const Bytes& bytes, int& width, int& height, std::vector<std::uint32_t>& rgb,
               std::string& error) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        error = "no PNG signature";
        return false;
    }
    Bytes packed;
    bool header = false;
    bool ended = false;
    // Only IEND ends the walk, so a file without one runs into the truncation error. The two
    // length checks keep `at` within the file, so the unsigned subtractions cannot wrap.
    for (std::size_t at = 8; !ended;) {
        if (bytes.size() - at < 12) {
            error = "truncated chunk at byte " + std::to_string(at);
            return false;
        }
        std::uint32_t length = BigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            error = "chunk longer than the file at byte " + std::to_string(at);
            return false;
        }
        const std::uint8_t* typed = &bytes[at + 4];
        std::string type(reinterpret_cast<const char*>(typed), 4);
        // The CRC covers the four type bytes and the data, but not the length field.
        uLong crc = crc32(crc32(0L, Z_NULL, 0), typed, 4 + length);
        if (crc != BigEndian(typed + 4 + length)) {
            error = type + " chunk: wrong CRC";
            return false;
        }
        const std::uint8_t* data = typed + 4;
        if (type == "IHDR") {
            // The length is tested first, so the data bytes are read only when all 13 are there.
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 ||
                data[12] != 0) {
                error = "not an 8-bit RGB picture without interlace";
                return false;
            }
            width = static_cast<int>(BigEndian(data));
            height = static_cast<int>(BigEndian(data + 4));
            header = true;
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!header || width <= 0 || height <= 0) {
        error = "no picture header";
        return false;
    }
    std::size_t stride = 3 * static_cast<std::size_t>(width);
    // For 2 x 2 pixels the stride is 6 and 14 bytes are expected in a buffer of 15. A stream of 15
    // bytes fills the spare one and fails the size test, where an exact buffer could not show the
    // excess as a count.
    Bytes raw(static_cast<std::size_t>(height) * (stride + 1) + 1); // one more: nothing left over
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK ||
        rawSize != raw.size() - 1) {
        error = "the data does not inflate to " + std::to_string(raw.size() - 1) + " bytes";
        return false;
    }
    if (!Unfilter(raw, height, stride, error)) {
        return false;
    }
    // The caller's pixels are replaced only from here on, whereas width and height may already
    // have changed when decoding fails.
    rgb.clear();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* px = &raw[y * (stride + 1) + 1];
        for (int x = 0; x < width; ++x, px += 3) {
            rgb.push_back(static_cast<std::uint32_t>(px[0]) << 16 | px[1] << 8 | px[2]);
        }
    }
    return true;
}

// A file that does not open gives an empty result, which DecodePng then refuses for its missing
// signature.
Bytes ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
