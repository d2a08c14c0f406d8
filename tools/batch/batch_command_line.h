// The batch runner's command line: what a run is asked to do, read from the arguments. Options
// are matched by their whole names only, so that a shortened or misspelt one is refused rather
// than taken for another.
#pragma once

#include "model/identifiers.h"
#include "tools/batch/batch_picture.h"

#include <string>

struct BatchOptions {
    const char* scenarioPath = nullptr;      // the scenario file; "-" reads standard input
    long long printEvery = 1;                // --every: print every K-th frame and the last one
    long long maxFrames = 0;                 // --max-frames: end after N frames; 0: no limit
    bool summary = false;                    // --summary: the energy and angular momentum errors
    bool merge = false;                      // --merge: particles that touch merge, as the
                                             // program's Merge on Contact
    const char* picturePath = nullptr;       // --picture: the PNG to draw; none prints CSV instead
    int viewWidth = PICTURE_DEFAULT_WIDTH;   // --size: the picture's view width in pixels
    int viewHeight = PICTURE_DEFAULT_HEIGHT; // --size: and its height
    int drawMode = DRAW_TRAIL;               // --draw: DRAW_TRAIL or DRAW_ANIMATE
};

enum class BatchRequest {
    Run,     // the options are complete: run the scenario
    Help,    // --help anywhere: print the help, run nothing
    Version, // --version anywhere: print the version, run nothing
    Usage,   // bad usage: `error` says what is wrong
};

// Reads the arguments into `options`. --help and --version win over everything else; otherwise
// the first argument that is not understood makes it Usage, with a one-line `error`.
BatchRequest ParseBatchCommandLine(int argc, char** argv, BatchOptions& options,
                                   std::string& error);

// The usage lines, and the help that follows them for --help.
extern const char* const BATCH_USAGE;
extern const char* const BATCH_HELP;
