// The bytes of a 4-bit bitmap file and of a one-image icon file made from a pixel map:
// uncompressed, with the sixteen-colour palette, rows bottom-up and padded to 32 bits.
#pragma once

#include "tools/bitmaps/text_map.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> BitmapFileBytes(const PixelMap& map);

// The icon is opaque everywhere: its AND mask is all clear, so black shows as black.
std::vector<std::uint8_t> IconFileBytes(const PixelMap& map);
