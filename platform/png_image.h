// PNG pictures of pixels: 8-bit RGB, deflate-compressed by zlib. Needs nothing else of the
// platform, so that the bitmap tools can write their previews with it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The largest width or height written: far above any view, and small enough that the picture's
// rows (3 bytes a pixel, at most 192 MiB) stay within memory.
constexpr int PNG_MAX_SIDE = 8192;

// The bytes of a PNG file of `width` x `height` pixels 0x00RRGGBB, top row first (the top byte
// is ignored). Empty when the sizes are outside 1..PNG_MAX_SIDE or do not match the pixels, or
// when compression fails.
std::vector<std::uint8_t> PngFileBytes(int width, int height,
                                       const std::vector<std::uint32_t>& rgb);

// Writes that PNG to `path` through a new file beside it, which then replaces it, so that a
// failure leaves whatever was there before. On failure returns false with a message that names
// the file.
bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<std::uint32_t>& rgb, std::string& error);
