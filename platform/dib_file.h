// Decoding of device-independent bitmaps from the bytes of a bitmap file or an icon file.
// Uncompressed 1, 4, 8 and 24 bits per pixel only; every header field is checked against the
// length of the buffer, so hostile or truncated data fails instead of being read out of range.
#pragma once

#include "platform/win32_types.h"

#include <vector>

// The largest width or height accepted: far above any picture the program ships, and small
// enough that a decoded picture stays within 64 MiB whatever the file claims.
constexpr LONG DIB_MAX_SIDE = 4096;

// A decoded picture: `pixels` holds width * height colours 0x00RRGGBB, top row first.
// `transparent` is filled for icons only: one entry per pixel, 1 where the icon's AND mask
// lets the background show through.
struct DibImage {
    LONG width = 0;
    LONG height = 0;
    std::vector<DWORD> pixels;
    std::vector<BYTE> transparent;
};

// Decodes a bitmap file (file header, information header, palette, rows). TRUE on success;
// on failure FALSE, with `image` left empty.
BOOL DecodeBitmapFile(const BYTE* bytes, SIZE_T length, DibImage& image);

// Decodes one image of an icon file as it is stored there: information header (with twice the
// picture's height), palette, colour rows, AND mask rows. TRUE on success; on failure FALSE,
// with `image` left empty.
BOOL DecodeIconImage(const BYTE* bytes, SIZE_T length, DibImage& image);

// Decodes the first image of an icon file: its colour bitmap and its AND mask. TRUE on
// success; on failure FALSE, with `image` left empty.
BOOL DecodeIconFile(const BYTE* bytes, SIZE_T length, DibImage& image);
