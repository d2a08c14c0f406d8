// The bitmap generator: reads the text pixel maps under a resources folder and writes the
// sprite bitmaps (masks derived from their images) and the icon as files into another.
//   astrelon_bitmaps <resources folder> <output folder> [--preview <file.png>]
// Run with the same folder twice to regenerate the committed files.
#include "platform/png_image.h"
#include "tools/bitmaps/dib_writer.h"
#include "tools/bitmaps/palette.h"
#include "tools/bitmaps/text_map.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One line of the bitmap list: an image drawn in a pixel map, or the mask of some images.
struct BitmapLine {
    // Names the output file and keys the maps in main, so an image and the masks that refer to it
    // are matched by this number.
    int identifier = 0;
    // Stays empty for a mask, which is how main tells the two kinds of line apart.
    std::string mapFile;           // an image's pixel map
    std::vector<int> maskedImages; // a mask's images, all of one shape
};

// Appends one entry per line in file order and stops at the first fault. "12 ship.txt" gives an
// image, "13 mask 12 14" a mask shared by images 12 and 14. Empty lines and lines starting with
// '#' are skipped but still counted, so the number in a message matches the file.
bool ReadBitmapList(const fs::path& path, std::vector<BitmapLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream fields(text);
        BitmapLine line;
        std::string word;
        if (!(fields >> line.identifier >> word)) {
            error = path.string() + ":" + std::to_string(lineNumber) + ": not understood";
            return false;
        }
        if (word == "mask") {
            for (int image = 0; fields >> image;) {
                line.maskedImages.push_back(image);
            }
            if (line.maskedImages.empty()) {
                error = path.string() + ":" + std::to_string(lineNumber) + ": mask of nothing";
                return false;
            }
        } else {
            line.mapFile = word;
        }
        lines.push_back(line);
    }
    return true;
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps Windows from putting a carriage return before each byte 0x0A. A failed
    // open leaves the stream in a failed state, which the test at the end reports.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string BitmapFileName(int identifier) {
    char name[32];
    std::snprintf(name, sizeof name, "bitmap_%03d.bmp", identifier);
    return name;
}

// Every picture side by side, enlarged, each on a dark grey cell so that black shows.
bool WritePreview(const fs::path& path, const std::vector<const PixelMap*>& maps,
                  std::string& error) {
    constexpr int SCALE = 10;
    // A 32 x 32 map plus a margin of one enlarged pixel on each side. The copy loop does not clip,
    // so larger maps need a larger cell.
    constexpr int CELL = 34 * SCALE;
    constexpr int COLUMNS = 7;
    // Rounds up: 7 maps take (7 + 6) / 7 = 1 row, 8 maps take 2.
    const int rows = (static_cast<int>(maps.size()) + COLUMNS - 1) / COLUMNS;
    const int width = COLUMNS * CELL;
    const int height = rows * CELL;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width) * height, 0x303030);
    for (std::size_t k = 0; k < maps.size(); ++k) {
        const PixelMap& map = *maps[k];
        // With k = 8 the cell is column 1 of row 1, so left and top are both 340 + 10 = 350.
        const int left = static_cast<int>(k % COLUMNS) * CELL + SCALE;
        const int top = static_cast<int>(k / COLUMNS) * CELL + SCALE;
        for (int y = 0; y < map.height * SCALE; ++y) {
            for (int x = 0; x < map.width * SCALE; ++x) {
                // The integer divisions turn each map pixel into a 10 x 10 block: x from 0 to 9
                // reads column 0.
                const PaletteColour& c =
                    PALETTE[map.indices[static_cast<std::size_t>(y / SCALE) * map.width +
                                        x / SCALE]];
                rgb[static_cast<std::size_t>(top + y) * width + left + x] =
                    static_cast<std::uint32_t>(c.red) << 16 | c.green << 8 | c.blue;
            }
        }
    }
    return WritePngFile(path.string(), width, height, rgb, error);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "astrelon_bitmaps: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // argc counts the program name, and argv[3] is looked at only when there are five arguments.
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) {
        return Fail("usage: astrelon_bitmaps <resources folder> <output folder> "
                    "[--preview <file.png>]");
    }
    const fs::path sources = argv[1];
    const fs::path output = argv[2];
    std::string error;
    std::vector<BitmapLine> lines;
    if (!ReadBitmapList(sources / "bitmaps" / "bitmaps.txt", lines, error)) {
        return Fail(error);
    }
    std::map<int, PixelMap> images;
    for (const BitmapLine& line : lines) {
        // For a mask the && stops before images[...] would create an entry, so `images` holds real
        // images only and the count test below can rely on it.
        if (!line.mapFile.empty() && !ReadPixelMap((sources / "bitmaps" / line.mapFile).string(),
                                                   images[line.identifier], error)) {
            return Fail(error);
        }
    }
    // A mask shared by several images is derived from each; they must all agree.
    std::map<int, PixelMap> bitmaps = images;
    // Runs once every image is loaded, so a mask may be listed before its images. A mask of a mask
    // is refused, because the lookup is in `images`.
    for (const BitmapLine& line : lines) {
        for (int image : line.maskedImages) {
            if (images.count(image) == 0) {
                return Fail("mask " + std::to_string(line.identifier) + " of unknown image " +
                            std::to_string(image));
            }
            const PixelMap mask = MaskOf(images[image]);
            // Only the first image's mask is inserted; for later images try_emplace returns the
            // stored one, which they are compared with.
            const PixelMap& first = bitmaps.try_emplace(line.identifier, mask).first->second;
            // The sizes matter too: all-black maps of 2 x 8 and 4 x 4 have equal indices.
            if (first.width != mask.width || first.height != mask.height ||
                first.indices != mask.indices) {
                return Fail("images of mask " + std::to_string(line.identifier) +
                            " differ in shape");
            }
        }
    }
    PixelMap icon;
    // Read before anything is written, so a fault in the sources leaves the output folder
    // untouched.
    if (!ReadPixelMap((sources / "icon" / "icon_001.txt").string(), icon, error)) {
        return Fail(error);
    }

    // A folder that could not be made shows up as a failed write below.
    std::error_code ignored;
    fs::create_directories(output / "bitmaps", ignored);
    fs::create_directories(output / "icon", ignored);
    std::vector<const PixelMap*> previewed;
    for (const BitmapLine& line : lines) {
        // The entry exists already: a line has either a map file or at least one masked image. Map
        // elements do not move, so the pointers kept for the preview stay valid.
        const PixelMap& map = bitmaps[line.identifier];
        const fs::path path = output / "bitmaps" / BitmapFileName(line.identifier);
        if (!WriteFile(path, BitmapFileBytes(map))) {
            return Fail(path.string() + ": cannot be written");
        }
        previewed.push_back(&map);
    }
    const fs::path iconPath = output / "icon" / "icon_001.ico";
    if (!WriteFile(iconPath, IconFileBytes(icon))) {
        return Fail(iconPath.string() + ": cannot be written");
    }
    previewed.push_back(&icon);
    // Comes last, so a failed preview gives exit code 1 but leaves the bitmaps and the icon
    // written.
    if (argc == 5 && !WritePreview(argv[4], previewed, error)) {
        return Fail(error);
    }
    return 0;
}
