// Text pixel maps: one line per row, top row first, one palette character per pixel.
// Lines that start with '#' are comments; blank lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PixelMap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // palette indices, width * height, top row first
};

// Reads the map in `path`. On failure returns false and says why in `error`.
bool ReadPixelMap(const std::string& path, PixelMap& map, std::string& error);

// The mask of an image: white where the image is black, black where it has any other colour.
PixelMap MaskOf(const PixelMap& image);
