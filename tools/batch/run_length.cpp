// The frame bound of a run: the output schedule's end test and its output times, counted ahead.
#include "tools/batch/run_length.h"

#include <charconv>
#include <cmath>

namespace {

// The shortest text that reads back as the value, as a scenario file would hold it.
std::string ShortestText(double value) {
    char text[32];
    std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, end.ptr);
}

std::string FramesLimitText() {
    return std::to_string(static_cast<long long>(RUN_FRAMES_LIMIT));
}

} // namespace

double RunFrameBound(double duration, double outputInterval) {
    if (duration < 0.0) {
        return 1.0;
    }
    if (!(duration < INFINITY)) {
        return INFINITY;
    }
    if (std::isnan(outputInterval) || outputInterval == INFINITY) {
        return 2.0;
    }
    if (!(outputInterval > 0.0)) {
        return INFINITY;
    }
    // The k-th output time is a sum of k additions; below the limit its rounding error is far
    // under one interval, so the quotient counts the output times up to the duration.
    return std::floor(duration / outputInterval) + 2.0;
}

std::string LongRunMessage(double duration, double outputInterval) {
    double frames = RunFrameBound(duration, outputInterval);
    if (frames <= RUN_FRAMES_LIMIT) {
        return {};
    }
    std::string advice = "; give --max-frames N to run it for N frames";
    if (!(duration < INFINITY)) {
        return "Duration " + ShortestText(duration) + " is never passed: the run would not end" +
               advice;
    }
    if (!(outputInterval > 0.0)) {
        return "OutputInterval " + ShortestText(outputInterval) +
               " never moves the frames' time forward: the run would not end" + advice;
    }
    return "Duration " + ShortestText(duration) + " with OutputInterval " +
           ShortestText(outputInterval) + " would draw more than " + FramesLimitText() + " frames" +
           advice;
}
