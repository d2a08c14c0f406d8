// A minimal PNG writer for looking at the pictures enlarged: 8-bit RGB, zlib with stored
// (uncompressed) blocks, so it needs no compression library.
#pragma once

#include <cstdint>
#include <vector>

// The bytes of a PNG of `width` x `height` pixels 0x00RRGGBB, top row first.
std::vector<std::uint8_t> PngBytes(int width, int height, const std::vector<std::uint32_t>& rgb);
