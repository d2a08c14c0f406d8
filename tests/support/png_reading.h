// A PNG reader for the tests that check written pictures: 8-bit RGB without interlace, every
// chunk's CRC checked, the data inflated by zlib and unfiltered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The picture in `bytes` as pixels 0x00RRGGBB, top row first. False, with `error` saying why,
// for anything that is not such a PNG or is damaged.
bool DecodePng(const std::vector<std::uint8_t>& bytes, int& width, int& height,
               std::vector<std::uint32_t>& rgb, std::string& error);

// The whole file, or nothing when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
