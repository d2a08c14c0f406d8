// Picture sizes from the headers of the built-in bitmap files.
#include "tools/batch/embedded_picture_size.h"

#include "resources/embedded_files.h"

#include <cstdlib>

namespace {

// A little-endian 32-bit field of the file.
LONG FieldAt(const BYTE* bytes, int offset) {
    unsigned value = 0;
    for (int k = 3; k >= 0; --k) {
        value = (value << 8) | bytes[offset + k];
    }
    return static_cast<LONG>(value);
}

// The width and height of a bitmap file's information header.
constexpr int WIDTH_OFFSET = 18;
constexpr int HEIGHT_OFFSET = 22;

} // namespace

BITMAP EmbeddedPictureSize(int identifier) {
    BITMAP info{};
    for (SIZE_T k = 0; k < embeddedBitmapsCount; ++k) {
        const BinaryResource& file = embeddedBitmaps[k];
        if (file.identifier == identifier && file.length >= HEIGHT_OFFSET + 4) {
            info.bmWidth = FieldAt(file.bytes, WIDTH_OFFSET);
            info.bmHeight = std::labs(FieldAt(file.bytes, HEIGHT_OFFSET)); // bottom-up or not
        }
    }
    return info;
}
