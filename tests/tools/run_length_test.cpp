// The frame bound of a run against the output schedule's own end test and output times: the runs
// that end after a known count of frames, the ones that never end, and the limit between.
#include "tools/batch/run_length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(RunLength, BoundsTheFramesAsTheScheduleDrawsThem) {
    struct Case {
        double duration, interval, frames;
    } cases[] = {
        {0.25, 0.001, 252.0},   // frames 0 to 250, and the one after the cycle that passes 0.25
        {-1.0, 0.0, 1.0},       // a Duration below 0 ends the run after its first frame
        {-INFINITY, -1.0, 1.0}, //
        {0.0, 0.5, 2.0},        // a Duration of 0: the frame after the first cycle ends it
        {0.0, 1e-320, 2.0},     //
        {10.0, NAN, 2.0},       // no later output time is ever reached but an infinite one
        {10.0, INFINITY, 2.0},  //
        {10.0, 1e308, 2.0},     //
        {NAN, 0.001, INFINITY}, // never passed
        {INFINITY, 0.001, INFINITY},
        {NAN, INFINITY, INFINITY},
        {1e308, 0.001, INFINITY}, // more frames than a double holds
        {0.0, 0.0, INFINITY},     // the output time never moves
        {0.0, -0.0, INFINITY},
        {10.0, -1.0, INFINITY},
        {10.0, -INFINITY, INFINITY},
        {-0.0, 0.0, INFINITY}, // -0 is a Duration of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " / " << c.interval);
        EXPECT_EQ(RunFrameBound(c.duration, c.interval), c.frames);
    }
}

// The message names the setting that makes the run endless or too long; up to the limit (here
// 4999999 / 0.5 + 2 = RUN_FRAMES_LIMIT) there is none.
TEST(RunLength, RefusesOnlyBeyondTheLimitNamingTheSetting) {
    struct Case {
        double duration, interval;
        const char* named;
    } cases[] = {
        {4999999.0, 0.5, nullptr},
        {4999999.5, 0.5,
         "Duration 4.9999995e+06 with OutputInterval 0.5 would draw more than 10000000"},
        {100000.0, 0.001, "Duration 100000 with OutputInterval 0.001 would draw more"},
        {100000.0, 1e-320, "Duration 100000 with OutputInterval 1e-320 would draw more"},
        {1e308, 0.001, "Duration 1e+308 with OutputInterval 0.001"},
        {INFINITY, 0.001, "Duration inf is never passed"},
        {NAN, 0.001, "Duration nan is never passed"},
        {1.0, 0.0, "OutputInterval 0 never moves"},
        {1.0, -1.0, "OutputInterval -1 never moves"},
        {1.0, -INFINITY, "OutputInterval -inf never moves"},
        {-1.0, 0.0, nullptr},
        {1.0, INFINITY, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " / " << c.interval);
        std::string message = LongRunMessage(c.duration, c.interval);
        if (c.named == nullptr) {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_EQ(message.rfind(c.named, 0), 0u) << message;
            EXPECT_NE(message.find("--max-frames"), std::string::npos) << message;
        }
    }
}

} // namespace
