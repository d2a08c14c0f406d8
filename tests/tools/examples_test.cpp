// The example scenarios of examples/ as the batch runner runs them: every file reads, fits the
// records of a run placed in the window and runs with finite positions, and each shows what its
// comment says it shows.
#include "model/scenario_file.h"
#include "model/simulation_settings.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

const bool resourcesRegistered = (RegisterProgramResources(), true); // the pictures' names

// The part of the view the program shows in its window at its default size, in view pixels:
// the 800 x 600 window less its one-pixel view border across, and less the menu bar, the
// toolbar, the background row and the border in height (the view's lowest rows lie below the
// window). Read from the running program under Xvfb: ViewRect gave a view client area of
// 798 x 577, and a click at screen row 300 of the window placed a particle at row 247, so the
// window's last row, 599, is view row 546.
constexpr double VIEW_WIDTH = 798.0;
constexpr double VIEW_HEIGHT = 547.0;

// Frames the program draws in 10 s of wall time at the default OutputInterval. Measured with the
// real program under Xvfb (Animate and Trail, no window manager) running orrery.scn, its records
// written in through a debugger: the simulated time reached (OutputTime), read 8 to 30 s apart,
// gave 5600 to 8100 frames per second, depending on the machine's other load. Drawing is the
// bottleneck: the batch runner computes those frames in well under a microsecond each. With the
// debugger's pauses taken out, at most 8500 frames per second: 85000 frames in 10 s. Three times
// that also covers the fastest rate seen with any example (17500 frames per second for the two
// particles of two-body.scn, over 8.6 s of a run's start): more than 14 s at that rate.
constexpr long long FRAMES_IN_TEN_SECONDS = 85000;
constexpr long long FRAMES_TO_STAY_IN_VIEW = 3 * FRAMES_IN_TEN_SECONDS;

struct Point {
    double x, y;
};

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// One frame as the batch runner prints it: the particles by their run index.
struct Frame {
    long long number = -1;
    double time = 0.0;
    std::vector<Point> positions;
};

struct RunResult {
    int status = -1;
    long long frames = 0;     // frames printed, the end rows not counted
    long long faulty = 0;     // rows with a position that is not finite or a z other than 0
    long long malformed = 0;  // rows that are not frame,time,index,x,y,z
    bool endRowsSeen = false; // the written-back positions after the last frame
    std::string firstFault;
};

// Runs the batch runner on `path` for `maxFrames` frames, every frame printed, and hands each
// frame in turn to `visit`; checks every row on the way.
RunResult RunFrames(const std::string& path, long long maxFrames,
                    const std::function<void(const Frame&)>& visit) {
    std::string command = std::string("'") + ASTRELON_BATCH_PROGRAM + "' '" + path +
                          "' --max-frames " + std::to_string(maxFrames) + " 2>/dev/null";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char line[512];
    Frame frame;
    auto finish = [&]() {
        if (frame.number >= 0) {
            visit(frame);
            ++result.frames;
        }
        frame.positions.clear();
    };
    bool header = true;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        if (header) {
            header = false;
            if (std::string(line) != "frame,time,index,x,y,z\n") {
                ++result.malformed;
            }
            continue;
        }
        if (std::string(line).rfind("end,", 0) == 0) {
            finish();
            frame.number = -1;
            result.endRowsSeen = true;
            continue;
        }
        char* at = line;
        long long number = std::strtoll(at, &at, 10);
        double values[5];
        bool wellFormed = *at == ',';
        for (int k = 0; k < 5 && wellFormed; ++k) {
            values[k] = std::strtod(at + 1, &at);
            wellFormed = *at == (k < 4 ? ',' : '\n');
        }
        if (!wellFormed) {
            ++result.malformed;
            continue;
        }
        if (number != frame.number) {
            finish();
            frame.number = number;
            frame.time = values[0];
        }
        double x = values[2], y = values[3], z = values[4];
        if (!std::isfinite(x) || !std::isfinite(y) || z != 0.0) {
            if (result.faulty++ == 0) {
                result.firstFault = line;
            }
        }
        frame.positions.push_back({x, y});
    }
    finish();
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The frame numbers at which `visit` wants the positions, the rest skipped.
struct FrameLog {
    std::vector<long long> wanted;
    std::vector<Frame> kept;
    void operator()(const Frame& frame) {
        if (std::find(wanted.begin(), wanted.end(), frame.number) != wanted.end()) {
            kept.push_back(frame);
        }
    }
};

// How close the bodies come back to their starting points around each whole period: in a
// window of 5 % of a period on either side of k periods, the frame where the farthest of them is
// nearest its start, and that distance.
struct ReturnTracker {
    double periodFrames;
    std::vector<Point> start;
    std::vector<double> nearest;
    std::vector<long long> nearestFrame;
    ReturnTracker(double period, std::vector<Point> starts, int periods)
        : periodFrames(period), start(std::move(starts)), nearest(periods, 1e9),
          nearestFrame(periods, -1) {}
    long long LastFrame() const { return std::llround((nearest.size() + 0.05) * periodFrames) + 1; }
    void operator()(const Frame& f) {
        long long k = std::llround(f.number / periodFrames);
        if (k < 1 || k > static_cast<long long>(nearest.size()) ||
            std::fabs(f.number - k * periodFrames) > 0.05 * periodFrames) {
            return;
        }
        double farthest = 0;
        for (size_t j = 0; j < start.size(); ++j) {
            farthest = std::max(farthest, Distance(f.positions[j], start[j]));
        }
        if (farthest < nearest[k - 1]) {
            nearest[k - 1] = farthest;
            nearestFrame[k - 1] = f.number;
        }
    }
};

// Each return within a pixel, and each period (from one return to the next) within 0.5 % of its
// expected length.
void ExpectReturnsEveryPeriod(const ReturnTracker& returns) {
    long long previous = 0;
    for (size_t k = 0; k < returns.nearest.size(); ++k) {
        EXPECT_LT(returns.nearest[k], 1.0) << "period " << k + 1;
        EXPECT_LT(std::fabs((returns.nearestFrame[k] - previous) - returns.periodFrames),
                  0.005 * returns.periodFrames)
            << "period " << k + 1 << " ended in frame " << returns.nearestFrame[k];
        previous = returns.nearestFrame[k];
    }
}

std::string ExamplePath(const std::string& name) {
    return std::string(ASTRELON_EXAMPLES_DIR) + "/" + name;
}

Scenario ReadExample(const std::string& name) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(ReadScenario(ExamplePath(name), scenario, error)) << error;
    return scenario;
}

std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ASTRELON_EXAMPLES_DIR, error)) {
        if (entry.path().extension() == ".scn") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

double SettingOf(const Scenario& scenario, const std::string& name, double otherwise) {
    double value = otherwise;
    for (const ScenarioSetting& s : scenario.settings) {
        if (s.name == name) {
            value = s.value; // a later set wins
        }
    }
    return value;
}

// The first frames of every example: enough to pass the first close approaches, a second or
// less of the batch runner each.
constexpr long long SHORT_RUN_FRAMES = 30000;

class EveryExample : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST(Examples, TheFolderHoldsTheFiveExamples) {
    std::vector<std::string> names = ExampleNames();
    for (const char* expected : {"binary-with-planets.scn", "collapsing-cluster.scn",
                                 "figure-eight.scn", "orrery.scn", "two-body.scn"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
}

// Each file reads, says first what it shows, gives every particle a picture and a position the
// window's records hold, sets the number of particles to what it holds (so that it replays in
// the window), and runs with finite positions in the plane from its first frame on.
TEST_P(EveryExample, ReadsFitsTheRecordsAndRunsWithFinitePositions) {
    const std::string& name = GetParam();
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-."), std::string::npos);
    Scenario scenario = ReadExample(name);
    std::string error;
    EXPECT_TRUE(CheckPositionsFitRecords(scenario, name, error)) << error;
    for (const ScenarioParticle& p : scenario.particles) {
        EXPECT_NE(p.sprite, 0) << name << ":" << p.line << " names no picture";
    }
    EXPECT_EQ(SettingOf(scenario, "ParticleTarget", -1),
              static_cast<double>(scenario.particles.size()));
    FILE* file = std::fopen(ExamplePath(name).c_str(), "r");
    ASSERT_NE(file, nullptr);
    char first[256] = "";
    EXPECT_NE(std::fgets(first, sizeof first, file), nullptr);
    std::fclose(file);
    EXPECT_EQ(first[0], '#') << "the file starts with what it shows";

    size_t count = scenario.particles.size();
    long long wrongCount = 0;
    RunResult r = RunFrames(ExamplePath(name), SHORT_RUN_FRAMES, [&](const Frame& frame) {
        wrongCount += frame.positions.size() != count;
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.frames, SHORT_RUN_FRAMES);
    EXPECT_TRUE(r.endRowsSeen);
    EXPECT_EQ(r.malformed, 0);
    EXPECT_EQ(r.faulty, 0) << r.firstFault;
    EXPECT_EQ(wrongCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, EveryExample, ::testing::ValuesIn(ExampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The ellipse closes: around each of ten periods (2 pi sqrt(180^3 / 1.001e6) = 15.166 time
// units, frames of 0.001) the planet comes back to within a pixel of its start. Each turn lasts
// a little longer than the one before (the integrator's small energy error: 0.2 % longer by the
// tenth), so each is held to its expected length on its own.
TEST(Examples, TwoBodyOrbitClosesEveryPeriod) {
    // The planet, the file's last line: run index 0.
    ReturnTracker returns(15166.018704500773, {{580.0, 275.0}}, 10);
    RunResult r = RunFrames(ExamplePath("two-body.scn"), returns.LastFrame(), std::ref(returns));
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.faulty, 0) << r.firstFault;
    ExpectReturnsEveryPeriod(returns);
}

// A choreography: after a third of a period (32.052 time units in all) each body stands where
// another one started, and around each of five whole periods all three come back to within a
// pixel of their starts.
TEST(Examples, FigureEightBodiesReturnAfterEachPeriodAndSwapAfterAThird) {
    Scenario scenario = ReadExample("figure-eight.scn");
    std::vector<Point> start; // by run index: the file's last line first
    for (auto p = scenario.particles.rbegin(); p != scenario.particles.rend(); ++p) {
        start.push_back({p->x, p->y});
    }
    ASSERT_EQ(start.size(), 3u);
    // 6.32591398 * 295^1.5 / 1000 time units, in frames of 0.001.
    ReturnTracker returns(32052.08649412566, start, 5);
    FrameLog third;
    third.wanted.push_back(std::llround(returns.periodFrames / 3));
    RunResult r =
        RunFrames(ExamplePath("figure-eight.scn"), returns.LastFrame(), [&](const Frame& f) {
            returns(f);
            third(f);
        });
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.faulty, 0) << r.firstFault;
    ASSERT_EQ(third.kept.size(), 1u);
    std::vector<int> reached;
    for (int j = 0; j < 3; ++j) {
        int other = 0;
        for (int k = 1; k < 3; ++k) {
            if (Distance(third.kept[0].positions[j], start[k]) <
                Distance(third.kept[0].positions[j], start[other])) {
                other = k;
            }
        }
        EXPECT_NE(other, j) << "body " << j << " did not move on to another's place";
        EXPECT_LT(Distance(third.kept[0].positions[j], start[other]), 2.0) << "body " << j;
        reached.push_back(other);
    }
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2})) << "two bodies at one place";
    ExpectReturnsEveryPeriod(returns);
}

// The stars keep their distance and the planets their orbits, for three turns of the outer
// planet (100000 frames of 0.0005), in every frame.
TEST(Examples, BinaryWithPlanetsKeepsItsOrbits) {
    Scenario scenario = ReadExample("binary-with-planets.scn");
    std::vector<double> mass; // by run index
    for (auto p = scenario.particles.rbegin(); p != scenario.particles.rend(); ++p) {
        mass.push_back(p->mass);
    }
    ASSERT_EQ(mass.size(), 4u); // 0 outer planet, 1 inner planet, 2 and 3 the stars
    double lowest[4] = {1e9, 1e9, 1e9, 1e9};
    double highest[4] = {0, 0, 0, 0};
    RunResult r = RunFrames(ExamplePath("binary-with-planets.scn"), 100000, [&](const Frame& f) {
        Point centre{0, 0};
        double total = 0;
        for (int j = 0; j < 4; ++j) {
            centre.x += mass[j] * f.positions[j].x;
            centre.y += mass[j] * f.positions[j].y;
            total += mass[j];
        }
        centre = {centre.x / total, centre.y / total};
        double radius[4] = {Distance(f.positions[0], centre), Distance(f.positions[1], centre),
                            Distance(f.positions[2], f.positions[3]), 0.0};
        for (int j = 0; j < 3; ++j) {
            lowest[j] = std::min(lowest[j], radius[j]);
            highest[j] = std::max(highest[j], radius[j]);
        }
    });
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.faulty, 0) << r.firstFault;
    EXPECT_EQ(r.frames, 100000);
    EXPECT_GT(lowest[0], 230.0);
    EXPECT_LT(highest[0], 242.0);
    EXPECT_GT(lowest[1], 155.0);
    EXPECT_LT(highest[1], 175.0);
    EXPECT_GT(lowest[2], 59.0); // the stars' separation
    EXPECT_LT(highest[2], 61.0);
}

// The cluster falls in: within 6 time units (30000 frames of 0.0002) the median distance from
// its centre of mass falls below a fifth of what it was, while no particle is lost to the view.
TEST(Examples, CollapsingClusterFallsIn) {
    Scenario scenario = ReadExample("collapsing-cluster.scn");
    std::vector<double> mass;
    for (auto p = scenario.particles.rbegin(); p != scenario.particles.rend(); ++p) {
        mass.push_back(p->mass);
    }
    double firstMedian = -1;
    double smallestMedian = 1e9;
    long long outside = 0;
    RunResult r = RunFrames(ExamplePath("collapsing-cluster.scn"), 30000, [&](const Frame& f) {
        Point centre{0, 0};
        double total = 0;
        for (size_t j = 0; j < mass.size(); ++j) {
            centre.x += mass[j] * f.positions[j].x;
            centre.y += mass[j] * f.positions[j].y;
            total += mass[j];
        }
        centre = {centre.x / total, centre.y / total};
        std::vector<double> distances;
        for (const Point& p : f.positions) {
            distances.push_back(Distance(p, centre));
            outside += !(p.x >= 0 && p.x < VIEW_WIDTH && p.y >= 0 && p.y < VIEW_HEIGHT);
        }
        std::nth_element(distances.begin(), distances.begin() + distances.size() / 2,
                         distances.end());
        double median = distances[distances.size() / 2];
        if (firstMedian < 0) {
            firstMedian = median;
        }
        smallestMedian = std::min(smallestMedian, median);
    });
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.faulty, 0) << r.firstFault;
    ASSERT_EQ(mass.size(), 40u);
    EXPECT_GT(firstMedian, 120.0);
    EXPECT_LT(smallestMedian, firstMedian / 5) << "from " << firstMedian;
    EXPECT_EQ(outside, 0);
}

// Made to be watched at the default Setup values: it sets each of the seven to its default,
// holds the default number of particles, and every particle stays within the view's shown part
// in every frame for three times the frames the program draws in 10 s.
TEST(Examples, OrreryStaysInTheViewAtTheDefaultSettings) {
    Scenario scenario = ReadExample("orrery.scn");
    const SimulationSettingsRecord defaults;
    const std::pair<const char*, double> expected[] = {
        {"ParticleTarget", defaults.ParticleTarget},
        {"SofteningTerm", defaults.SofteningTerm},
        {"StepFactor", defaults.StepFactor},
        {"OutputInterval", defaults.OutputInterval},
        {"Duration", defaults.Duration},
        {"MassScale", defaults.MassScale},
        {"SpeedScale", defaults.SpeedScale},
    };
    EXPECT_EQ(scenario.settings.size(), 7u);
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(SettingOf(scenario, name, -1), value) << name;
    }
    EXPECT_EQ(scenario.particles.size(), static_cast<size_t>(defaults.ParticleTarget));

    long long firstOutside = -1;
    std::string where;
    RunResult r = RunFrames(ExamplePath("orrery.scn"), FRAMES_TO_STAY_IN_VIEW, [&](const Frame& f) {
        if (firstOutside >= 0) {
            return;
        }
        for (size_t j = 0; j < f.positions.size(); ++j) {
            Point p = f.positions[j];
            if (!(p.x >= 0 && p.x < VIEW_WIDTH && p.y >= 0 && p.y < VIEW_HEIGHT)) {
                firstOutside = f.number;
                where = "particle " + std::to_string(j) + " at " + std::to_string(p.x) + ", " +
                        std::to_string(p.y);
                return;
            }
        }
    });
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.faulty, 0) << r.firstFault;
    EXPECT_EQ(r.frames, FRAMES_TO_STAY_IN_VIEW);
    EXPECT_EQ(firstOutside, -1) << "left the view in frame " << firstOutside << ": " << where;
}
