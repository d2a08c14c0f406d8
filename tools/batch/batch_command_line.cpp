// The batch runner's options, matched by whole name, and the texts that describe them.
#include "tools/batch/batch_command_line.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// Takes the text only if strtoll consumes all of it and the number is above 0: "250" passes, while
// "", "12x", "0" and "-3" do not. value is overwritten even on a refusal, so "12x" leaves 12 in it
// and callers must go by the result.
bool ReadCount(const char* text, long long& value) {
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would refuse a good number. A number too large comes back as the largest long long, which is
    // above 0; only errno gives it away.
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return *text != '\0' && *end == '\0' && errno == 0 && value > 0;
}

bool ReadEvery(const char* text, BatchOptions& options) {
    return ReadCount(text, options.printEvery);
}

bool ReadMaxFrames(const char* text, BatchOptions& options) {
    return ReadCount(text, options.maxFrames);
}

// Keeps the pointer, not a copy, so the argument's text must outlive the options.
bool ReadPicturePath(const char* text, BatchOptions& options) {
    options.picturePath = text;
    return *text != '\0';
}

bool ReadSize(const char* text, BatchOptions& options) {
    return ReadViewSize(text, options.viewWidth, options.viewHeight);
}

bool ReadDraw(const char* text, BatchOptions& options) {
    return ReadDrawModeName(text, options.drawMode);
}

// An option that takes the argument after it as its value.
struct ValueOption {
    std::string_view name;
    bool (*read)(const char* text, BatchOptions& options); // false: not a value it takes
    std::string expected;                                  // the usage error when it is not
    bool onlyWithPicture;                                  // --size and --draw shape a picture
};

// Has to stand before VALUE_OPTIONS: both are set up at program start in the order of their
// definitions, and the table copies this text.
const std::string COUNT_EXPECTED = "--every and --max-frames take a whole number above 0";

const ValueOption VALUE_OPTIONS[] = {
    {"--every", ReadEvery, COUNT_EXPECTED, false},
    {"--max-frames", ReadMaxFrames, COUNT_EXPECTED, false},
    {"--picture", ReadPicturePath, "--picture takes the PNG file to write", false},
    {"--size", ReadSize,
     "--size takes WIDTHxHEIGHT, each a whole number from 1 to " + std::to_string(PICTURE_MAX_SIDE),
     true},
    {"--draw", ReadDraw, "--draw takes trail or animate", true},
};

// Compares whole names, so "--pic" finds nothing. The result points into the table and is null for
// the options without a value as well as for unknown ones.
const ValueOption* FindValueOption(std::string_view name) {
    for (const ValueOption& option : VALUE_OPTIONS) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Used only to word a refusal, not to match options, so a new option needs its name here as well
// as its own parsing. The order decides which name a shared beginning is told: "--s" gets --size,
// not --summary.
constexpr std::string_view OPTION_NAMES[] = {"--every", "--max-frames", "--picture",
                                             "--size",  "--draw",       "--summary",
                                             "--merge", "--help",       "--version"};

// The refusal of an argument no option is named by; a shortened option is told its whole name.
std::string UnexpectedArgument(std::string_view argument) {
    std::string error = "unexpected argument '" + std::string(argument) + "'";
    // A bare "--" begins every name and would be told the first one, so it gets the plain refusal.
    if (argument.size() > 2 && argument.starts_with("--")) {
        for (std::string_view name : OPTION_NAMES) {
            if (name.starts_with(argument)) {
                return error + ": options are written in full, as " + std::string(name);
            }
        }
    }
    return error;
}

// Looks through the whole line before anything is parsed, so "--every x --help" still asks for
// help. Values are looked at too, and the first of the two options found wins.
BatchRequest ScanForHelpOrVersion(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        std::string_view argument = argv[k];
        if (argument == "--help") {
            return BatchRequest::Help;
        }
        if (argument == "--version") {
            return BatchRequest::Version;
        }
    }
    return BatchRequest::Run;
}

BatchRequest Refuse(std::string& error, std::string message) {
    error = std::move(message);
    return BatchRequest::Usage;
}

} // namespace

// Fills options as it goes: a repeated option overwrites its earlier value, and a refusal leaves
// what was read before it. scenarioPath and picturePath must be null on entry, since null is how
// they count as not given. error is set only when the result is Usage.
BatchRequest ParseBatchCommandLine(int argc, char** argv, BatchOptions& options,
                                   std::string& error) {
    BatchRequest request = ScanForHelpOrVersion(argc, argv);
    if (request != BatchRequest::Run) {
        return request;
    }
    // Checked after the loop, because --size and --draw may come before --picture.
    bool pictureShapeGiven = false;
    for (int k = 1; k < argc; ++k) {
        std::string_view argument = argv[k];
        if (argument == "--summary") {
            options.summary = true;
        } else if (argument == "--merge") {
            options.merge = true;
        } else if (const ValueOption* option = FindValueOption(argument)) {
            // The next argument is the value whatever it looks like: "--picture --merge" writes to
            // a file named --merge. As the last argument, the option gets the same message as for
            // a bad value.
            if (k + 1 >= argc || !option->read(argv[k + 1], options)) {
                return Refuse(error, option->expected);
            }
            pictureShapeGiven = pictureShapeGiven || option->onlyWithPicture;
            // Steps over the value, which would otherwise be taken for the scenario or refused.
            ++k;
        } else if (options.scenarioPath == nullptr && (argv[k][0] != '-' || argument == "-")) {
            // Only the first such argument is the scenario; a second one falls through to the
            // refusal. A lone "-" is let in as a path, while other unknown arguments with a
            // leading dash are not.
            options.scenarioPath = argv[k];
        } else {
            return Refuse(error, UnexpectedArgument(argument));
        }
    }
    if (options.scenarioPath == nullptr) {
        return Refuse(error, "no scenario file given");
    }
    if (pictureShapeGiven && options.picturePath == nullptr) {
        return Refuse(error, "--size and --draw go with --picture");
    }
    return BatchRequest::Run;
}

const char* const BATCH_USAGE =
    "usage: astrelon-batch SCENARIO [--every K] [--max-frames N] [--summary] [--merge]\n"
    "       astrelon-batch SCENARIO --picture FILE.png [--size WxH] [--draw trail|animate]\n"
    "                      [--max-frames N] [--summary] [--merge]\n"
    "       astrelon-batch --help | --version\n";

// The limits are written out here as plain text, so a change to RUN_FRAMES_LIMIT or
// PICTURE_MAX_SIDE has to be repeated by hand.
const char* const BATCH_HELP =
    "Runs a scenario file without a window and prints every frame's positions as CSV on\n"
    "standard output (frame,time,index,x,y,z), then the end positions; or draws the run into a\n"
    "PNG picture. A SCENARIO of - reads the scenario from standard input.\n"
    "\n"
    "options:\n"
    "  --every K              print every K-th frame and the last one (K a whole number > 0)\n"
    "  --max-frames N         end the run after N frames; without it a run that would draw\n"
    "                         more than 10000000 frames, or never end, is refused\n"
    "  --picture FILE.png     draw the run and write the view's last picture; no CSV\n"
    "  --size WxH             the picture's view in pixels, each side 1 to 4096 (800x550)\n"
    "  --draw trail|animate   keep every path (trail, the default) or only the last pictures\n"
    "  --summary              at the end, print the relative errors of the energy and of the\n"
    "                         angular momentum between the first frame and the last on\n"
    "                         standard error: energy_error=E angular_momentum_error=L\n"
    "                         (with merging, E leaves out what the merges changed)\n"
    "  --merge                particles whose pictures touch at a frame merge into one, as\n"
    "                         the program's Merge on Contact (or `set MergeOnContact 1`)\n"
    "  --help                 print this help on standard output and exit\n"
    "  --version              print the program's version and exit\n"
    "\n"
    "exit status:\n"
    "  0  the run ended and its output is written\n"
    "  2  bad usage, a scenario that cannot be read, holds a fault or would run too long,\n"
    "     or a picture, the standard output or the standard error that cannot be written\n"
    "  3  a block of memory could not be had\n";
