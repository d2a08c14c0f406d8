// icon_sizes: the program's 32 x 32 icon as PNG pictures of the sizes the desktop's icon theme
// asks for, scaled nearest-neighbour so that its pixels stay sharp squares.
//   icon_sizes <icon file> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/astrelon.png for each size. Sizes below 32 keep
// every pixel that the nearest-neighbour sampling lands on (16: every other one).
#include "platform/dib_file.h"
#include "platform/png_image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "icon_sizes: %s\n", message.c_str());
    return 1;
}

// The source pixel whose square holds the centre of destination pixel `d`.
LONG SourceIndex(int d, int size, LONG sourceSize) {
    return static_cast<LONG>((2 * static_cast<long long>(d) + 1) * sourceSize / (2 * size));
}

std::vector<std::uint32_t> Scaled(const DibImage& icon, int size) {
    std::vector<std::uint32_t> rgb(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        const LONG sy = SourceIndex(y, size, icon.height);
        for (int x = 0; x < size; ++x) {
            const LONG sx = SourceIndex(x, size, icon.width);
            rgb[static_cast<size_t>(y) * size + x] = icon.pixels[sy * icon.width + sx];
        }
    }
    return rgb;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return Fail("usage: icon_sizes <icon file> <output folder> <size>...");
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        return Fail(std::string(argv[1]) + ": cannot be read");
    }
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    DibImage icon;
    if (!DecodeIconFile(bytes.data(), bytes.size(), icon)) {
        return Fail(std::string(argv[1]) + ": not an icon file that can be decoded");
    }
    for (int k = 3; k < argc; ++k) {
        const int size = std::atoi(argv[k]);
        if (size < 1 || size > 1024) {
            return Fail(std::string("size '") + argv[k] + "' is not from 1 to 1024");
        }
        const std::string side = std::to_string(size);
        const fs::path folder = fs::path(argv[2]) / (side + "x" + side) / "apps";
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        std::string error;
        if (!WritePngFile((folder / "astrelon.png").string(), size, size, Scaled(icon, size),
                          error)) {
            return Fail(error);
        }
    }
    return 0;
}
