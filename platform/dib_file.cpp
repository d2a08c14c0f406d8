// Decoding of device-independent bitmaps. All sizes are computed in 64 bits and compared with
// what is left of the buffer before anything is read, so no field can make a read go astray.
#include "platform/dib_file.h"

#include "platform/gdi.h"

#include <cstdint>

namespace {

constexpr SIZE_T FILE_HEADER_BYTES = 14;
constexpr SIZE_T INFO_HEADER_BYTES = 40;
constexpr SIZE_T ICON_DIR_BYTES = 6;
constexpr SIZE_T ICON_ENTRY_BYTES = 16;

WORD ReadWord(const BYTE* at) {
    return static_cast<WORD>(at[0] | at[1] << 8);
}

DWORD ReadDword(const BYTE* at) {
    return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 |
           static_cast<DWORD>(at[2]) << 16 | static_cast<DWORD>(at[3]) << 24;
}

LONG ReadLong(const BYTE* at) {
    return static_cast<LONG>(ReadDword(at));
}

// What the information header says, once it has been checked.
struct DibLayout {
    LONG width;
    LONG rows;    // colour rows: the height, or half of it in an icon
    bool topDown; // rows stored top row first (negative height)
    WORD bitCount;
    DWORD colours;      // palette entries that follow the header
    SIZE_T headerBytes; // the information header's own size
    DWORD imageBytes;   // the header's size of the pixel data, 0 when not given
};

// Bytes of one stored row: whole 32-bit words.
std::uint64_t RowStride(LONG width, WORD bitCount) {
    return (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
}

// Reads and checks the information header at the start of `dib` (`length` bytes). An icon's
// header gives twice the colour height (colour rows, then the AND mask) and is never top-down.
bool ReadInfoHeader(const BYTE* dib, SIZE_T length, bool icon, DibLayout& layout) {
    if (length < INFO_HEADER_BYTES) {
        return false;
    }
    const DWORD headerBytes = ReadDword(dib);
    if (headerBytes < INFO_HEADER_BYTES || headerBytes > length) {
        return false;
    }
    const LONG width = ReadLong(dib + 4);
    const LONG height = ReadLong(dib + 8);
    const WORD planes = ReadWord(dib + 12);
    const WORD bitCount = ReadWord(dib + 14);
    const DWORD compression = ReadDword(dib + 16);
    const DWORD colourCount = ReadDword(dib + 32);
    if (width < 1 || width > DIB_MAX_SIDE || planes != 1 || compression != BI_RGB) {
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) {
        return false;
    }
    // Compare the height as a 64-bit value: negating the most negative 32-bit one overflows.
    const std::int64_t signedRows = icon ? height / 2 : height;
    const std::int64_t rows = signedRows < 0 ? -signedRows : signedRows;
    if (rows < 1 || rows > DIB_MAX_SIDE || (icon && (height < 0 || height % 2 != 0))) {
        return false;
    }
    // A palette is the whole colour table for up to 8 bits and optional (and unused) above.
    const DWORD fullTable = bitCount <= 8 ? DWORD{1} << bitCount : 256;
    if (colourCount > fullTable) {
        return false;
    }
    const DWORD colours = colourCount == 0 && bitCount <= 8 ? fullTable : colourCount;
    if (static_cast<std::uint64_t>(colours) * 4 > length - headerBytes) {
        return false;
    }
    layout = {width,       static_cast<LONG>(rows), signedRows < 0, bitCount, colours,
              headerBytes, ReadDword(dib + 20)};
    return true;
}

// Decodes the colour rows at `rows` (`length` bytes available there) through the palette at
// `palette`. A pixel that names a colour beyond the palette makes the data invalid.
bool DecodeRows(const DibLayout& layout, const BYTE* palette, const BYTE* rows, SIZE_T length,
                DibImage& image) {
    const std::uint64_t stride = RowStride(layout.width, layout.bitCount);
    if (stride * static_cast<std::uint64_t>(layout.rows) > length) {
        return false;
    }
    const auto width = static_cast<SIZE_T>(layout.width);
    image.width = layout.width;
    image.height = layout.rows;
    image.pixels.assign(width * static_cast<SIZE_T>(layout.rows), 0);
    for (LONG r = 0; r < layout.rows; ++r) {
        const BYTE* row = rows + static_cast<SIZE_T>(stride) * static_cast<SIZE_T>(r);
        const LONG y = layout.topDown ? r : layout.rows - 1 - r;
        DWORD* out = image.pixels.data() + static_cast<SIZE_T>(y) * width;
        for (SIZE_T x = 0; x < width; ++x) {
            if (layout.bitCount == 24) {
                const BYTE* bgr = row + 3 * x;
                out[x] =
                    static_cast<DWORD>(bgr[2]) << 16 | static_cast<DWORD>(bgr[1]) << 8 | bgr[0];
                continue;
            }
            DWORD index = 0;
            if (layout.bitCount == 8) {
                index = row[x];
            } else if (layout.bitCount == 4) {
                index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            } else {
                index = row[x / 8] >> (7 - x % 8) & 1;
            }
            if (index >= layout.colours) {
                return false;
            }
            const BYTE* bgr = palette + 4 * index;
            out[x] = static_cast<DWORD>(bgr[2]) << 16 | static_cast<DWORD>(bgr[1]) << 8 | bgr[0];
        }
    }
    return true;
}

// Decodes an icon's AND mask: 1 bit per pixel, bottom row first, set where the icon is clear.
bool DecodeAndMask(const BYTE* rows, SIZE_T length, DibImage& image) {
    const std::uint64_t stride = RowStride(image.width, 1);
    if (stride * static_cast<std::uint64_t>(image.height) > length) {
        return false;
    }
    const auto width = static_cast<SIZE_T>(image.width);
    image.transparent.assign(image.pixels.size(), 0);
    for (LONG r = 0; r < image.height; ++r) {
        const BYTE* row = rows + static_cast<SIZE_T>(stride) * static_cast<SIZE_T>(r);
        BYTE* out = image.transparent.data() + static_cast<SIZE_T>(image.height - 1 - r) * width;
        for (SIZE_T x = 0; x < width; ++x) {
            out[x] = row[x / 8] >> (7 - x % 8) & 1;
        }
    }
    return true;
}

BOOL Fail(DibImage& image) {
    image = DibImage{};
    return FALSE;
}

} // namespace

BOOL DecodeBitmapFile(const BYTE* bytes, SIZE_T length, DibImage& image) {
    image = DibImage{};
    if (bytes == nullptr || length < FILE_HEADER_BYTES || bytes[0] != 'B' || bytes[1] != 'M') {
        return Fail(image);
    }
    const DWORD fileBytes = ReadDword(bytes + 2);
    const DWORD pixelOffset = ReadDword(bytes + 10);
    DibLayout layout{};
    if (fileBytes > length ||
        !ReadInfoHeader(bytes + FILE_HEADER_BYTES, length - FILE_HEADER_BYTES, false, layout)) {
        return Fail(image);
    }
    // The rows start after the palette and within the buffer; a stated size must fit as well.
    const SIZE_T paletteOffset = FILE_HEADER_BYTES + layout.headerBytes;
    if (pixelOffset < paletteOffset + SIZE_T{4} * layout.colours || pixelOffset > length ||
        layout.imageBytes > length - pixelOffset) {
        return Fail(image);
    }
    if (!DecodeRows(layout, bytes + paletteOffset, bytes + pixelOffset, length - pixelOffset,
                    image)) {
        return Fail(image);
    }
    return TRUE;
}

BOOL DecodeIconImage(const BYTE* dib, SIZE_T length, DibImage& image) {
    image = DibImage{};
    DibLayout layout{};
    if (dib == nullptr || !ReadInfoHeader(dib, length, true, layout)) {
        return Fail(image);
    }
    const SIZE_T rowsOffset = layout.headerBytes + SIZE_T{4} * layout.colours;
    if (!DecodeRows(layout, dib + layout.headerBytes, dib + rowsOffset, length - rowsOffset,
                    image)) {
        return Fail(image);
    }
    const SIZE_T maskOffset =
        rowsOffset + static_cast<SIZE_T>(RowStride(layout.width, layout.bitCount)) *
                         static_cast<SIZE_T>(layout.rows);
    if (!DecodeAndMask(dib + maskOffset, length - maskOffset, image)) {
        return Fail(image);
    }
    return TRUE;
}

BOOL DecodeIconFile(const BYTE* bytes, SIZE_T length, DibImage& image) {
    image = DibImage{};
    if (bytes == nullptr || length < ICON_DIR_BYTES + ICON_ENTRY_BYTES) {
        return Fail(image);
    }
    const WORD reserved = ReadWord(bytes);
    const WORD type = ReadWord(bytes + 2);
    const WORD count = ReadWord(bytes + 4);
    if (reserved != 0 || type != 1 || count == 0 ||
        ICON_DIR_BYTES + SIZE_T{count} * ICON_ENTRY_BYTES > length) {
        return Fail(image);
    }
    const BYTE* entry = bytes + ICON_DIR_BYTES;
    const DWORD imageBytes = ReadDword(entry + 8);
    const DWORD imageOffset = ReadDword(entry + 12);
    if (imageOffset > length || imageBytes > length - imageOffset) {
        return Fail(image);
    }
    // Everything of the image, mask included, must lie within the bytes its entry gives.
    return DecodeIconImage(bytes + imageOffset, imageBytes, image);
}
