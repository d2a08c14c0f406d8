// Reading text pixel maps and deriving masks from images.
#include "tools/bitmaps/text_map.h"

#include "tools/bitmaps/palette.h"

#include <fstream>

// A failure part way leaves the rows read so far in the map, so use it only after true is
// returned.
bool ReadPixelMap(const std::string& path, PixelMap& map, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    map = PixelMap{};
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Files with CRLF line ends would otherwise gain a column whose character names no colour.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A height of 0 means no row has been taken yet, so the first one sets the width for the
        // rest.
        if (map.height == 0) {
            map.width = static_cast<int>(line.size());
        } else if (static_cast<int>(line.size()) != map.width) {
            error = path + ":" + std::to_string(lineNumber) + ": row of another width";
            return false;
        }
        for (char symbol : line) {
            const int index = PaletteIndexOf(symbol);
            if (index < 0) {
                error =
                    path + ":" + std::to_string(lineNumber) + ": '" + symbol + "' names no colour";
                return false;
            }
            map.indices.push_back(static_cast<std::uint8_t>(index));
        }
        ++map.height;
    }
    // Success thus guarantees a width and height of at least 1.
    if (map.height == 0) {
        error = path + ": no rows";
        return false;
    }
    return true;
}

// Copying the image keeps its size, and only the indices change: 0, 4, 9 become 15, 0, 0.
PixelMap MaskOf(const PixelMap& image) {
    PixelMap mask = image;
    for (std::uint8_t& index : mask.indices) {
        index = index == PALETTE_BLACK ? PALETTE_WHITE : PALETTE_BLACK;
    }
    return mask;
}
