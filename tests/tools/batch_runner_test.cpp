// The batch runner as a user runs it: the built program on scenario files, its CSV, its
// pictures, its errors.
#include "tests/support/png_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

class BatchRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/astrelon-batch-test-XXXXXX";
        directory = mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf '" + directory + "'").c_str()); }

    std::string Write(const std::string& text) {
        std::string path = directory + "/scenario.txt";
        std::ofstream(path) << text;
        return path;
    }
    // `pipeFrom`: a command whose output the runner reads on its standard input; `outputTo` and
    // `errorTo`: the files its standard output and error go to instead of ones that are read
    // back; `launcher`: variables to set and a command that starts the runner.
    Result Run(const std::string& arguments, const std::string& pipeFrom = "",
               const std::string& outputTo = "", const std::string& launcher = "",
               const std::string& errorTo = "") {
        std::string out = outputTo.empty() ? directory + "/out" : outputTo;
        std::string err = errorTo.empty() ? directory + "/err" : errorTo;
        // With no display of any kind and no window system named: the runner needs none. A run
        // that prints without end is cut off after some tens of megabytes.
        std::string command = "ulimit -f 65536; " + (pipeFrom.empty() ? "" : pipeFrom + " | ") +
                              "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + launcher +
                              " '" + ASTRELON_BATCH_PROGRAM + "' " + arguments + " >'" + out +
                              "' 2>'" + err + "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, outputTo.empty() ? ReadAll(out) : "",
                errorTo.empty() ? ReadAll(err) : ""};
    }
    std::string directory;
};

const char* const TWO_PARTICLES = "# two equal particles at rest, 100.5 px apart\n"
                                  "\n"
                                  "set Duration 0.003\n"
                                  "particle 100 100 0 0 1e6\n"
                                  "  particle\t200.5  100 0 0 1000000.0\n";

// A light Red ball (no picture named) in orbit around a heavy Yellow one at (80, 60): in 100
// frames it goes about two thirds of the way round, from (40, 60) to near (80, 24).
const char* const ORBIT = "set OutputInterval 0.001\n"
                          "set Duration 10\n"
                          "particle 80 60 0 0 1e8 Yellow\n"
                          "particle 40 60 0 1500 1e3\n";
constexpr int ORBIT_WIDTH = 160;
constexpr int ORBIT_HEIGHT = 120;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    bool Lit(int x, int y) const {
        return (rgb[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != 0;
    }
    int LitCount() const {
        int lit = 0;
        for (std::uint32_t pixel : rgb) {
            lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
        }
        return lit;
    }
};

// The pixel of each frame's position of the particle `index`, from the printed CSV.
std::vector<std::pair<int, int>> PathOf(const std::string& csv, int index) {
    std::vector<std::pair<int, int>> path;
    for (const std::string& line : Lines(csv)) {
        int frame = 0;
        int j = 0;
        double time = 0, x = 0, y = 0;
        if (std::sscanf(line.c_str(), "%d,%lf,%d,%lf,%lf", &frame, &time, &j, &x, &y) == 5 &&
            j == index) {
            path.emplace_back(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
        }
    }
    return path;
}

} // namespace

TEST_F(BatchRunner, PrintsEveryFrameThenTheWrittenBackPositions) {
    Result r = Run("'" + Write(TWO_PARTICLES) + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // Frame 0, then the cycle to 0.05 and frames 0.001 and (the end test) nothing more: Duration
    // 0.003 < CurrentTime after the first frame that follows the cycle.
    ASSERT_EQ(lines.size(), 1u + 2 * 2 + 2);
    EXPECT_EQ(lines[0], "frame,time,index,x,y,z");
    EXPECT_EQ(lines[1], "0,0,0,200.5,100,0"); // the newest particle is index 0; exact positions
    EXPECT_EQ(lines[2], "0,0,1,100,100,0");
    EXPECT_EQ(lines[3].rfind("1,0.001,0,200.49995", 0), 0u) << lines[3];
    EXPECT_EQ(lines[5].rfind("end,0.0503758", 0), 0u) << lines[5];
    // The end rows hold the last frame's positions.
    EXPECT_EQ(lines[5].substr(lines[5].find(",0,")), lines[3].substr(lines[3].find(",0,")));
    std::vector<std::string> err = Lines(r.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), "cycles=1 frames=2 current_time=0.05037584242680105");
}

TEST_F(BatchRunner, EveryAndMaxFramesChooseTheFramesPrinted) {
    std::string path = Write("set OutputInterval 0\nparticle 10 10 1 0 1e6\n");
    Result r = Run("'" + path + "' --every 4 --max-frames 10");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // Frames 0, 4 and 8, then the last one drawn (9), then the end row.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "0,0,0,10,10,0");
    EXPECT_EQ(lines[2].substr(0, 2), "4,");
    EXPECT_EQ(lines[3].substr(0, 2), "8,");
    EXPECT_EQ(lines[4].substr(0, 2), "9,");
    EXPECT_EQ(lines[5], "end,0,0,10,10,0");
    EXPECT_EQ(Lines(r.err).back(), "cycles=0 frames=10 current_time=0");
}

// Settings whose run never ends or draws billions of frames print nothing and name the setting;
// --max-frames runs them for that many frames, and a Duration below 0 ends any run at once.
TEST_F(BatchRunner, EndlessRunsAreRefusedUnlessMaxFramesIsGiven) {
    struct Case {
        const char* setting;
        const char* named;
    } cases[] = {
        {"set OutputInterval 0", "OutputInterval 0 "},
        {"set OutputInterval -1", "OutputInterval -1 "},
        {"set OutputInterval -inf", "OutputInterval -inf "},
        {"set OutputInterval 1e-320", "Duration 100000 with OutputInterval 1e-320 "},
        {"set Duration inf", "Duration inf "},
        {"set Duration nan", "Duration nan "},
        {"set Duration 1e308", "Duration 1e+308 "},
        {"# the default Duration of 100000", "Duration 100000 with OutputInterval 0.001 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        std::string path = Write(std::string(c.setting) + "\nparticle 10 10 1 0 1e6\n");
        Result r = Run("'" + path + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty()) << r.out.size() << " bytes printed";
        EXPECT_EQ(r.err.rfind("astrelon-batch: " + path + ": " + c.named, 0), 0u) << r.err;
        Result limited = Run("'" + path + "' --max-frames 5");
        EXPECT_EQ(limited.status, 0) << limited.err;
        EXPECT_EQ(Lines(limited.out).size(), 1u + 5 + 1);
    }
    Result piped = Run("-", "printf 'set OutputInterval 0\\nparticle 0 0 0 0 1\\n'");
    EXPECT_EQ(piped.status, 2);
    EXPECT_TRUE(piped.out.empty()) << piped.out.size() << " bytes printed";
    EXPECT_EQ(piped.err.rfind("astrelon-batch: <stdin>: OutputInterval 0 ", 0), 0u) << piped.err;
    Result ended =
        Run("'" + Write("set Duration -1\nset OutputInterval 0\nparticle 1 2 0 0 1\n") + "'");
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(Lines(ended.out),
              (std::vector<std::string>{"frame,time,index,x,y,z", "0,0,0,1,2,0", "end,0,0,1,2,0"}));
}

TEST_F(BatchRunner, FaultyScenariosAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"particle 1 2 3 4 5\nmove 1 2\n", ":2:"},
        {"particle 1 2 3 4\n", ":1:"},
        {"particle 1 2 3 4 5 6\n", ":1:"},
        {"\n# fine\nparticle 1 2 3 4 5x\n", ":3:"},
        {"particle 1 2 3 4 0x10\n", ":1:"},
        {"particle 1 2 3 4 NaN\n", ":1:"},      // only inf, -inf and nan as "%g" writes them
        {"particle 1 2 3 4 5 Purple\n", ":1:"}, // no such picture
        {"particle 1 2 3 4 5 red\n", ":1:"},    // names as the toolbar writes them
        {"particle 1 2 3 4 5 Red Blue\n", ":1:"},
        {"set ParticleTarget 2.5\nparticle 1 2 3 4 5\n", ":1:"},
        {"set ParticleTarget 3000000000\nparticle 1 2 3 4 5\n", ":1:"},
        {"particle 1 2 3 4 1e\n", ":1:"},
        {"particle 1 2 . 4 5\n", ":1:"},
        {"set Speed 1\nparticle 1 2 3 4 5\n", ":1:"},
        {"set Duration\nparticle 1 2 3 4 5\n", ":1:"},
        {"set Duration 1 2\nparticle 1 2 3 4 5\n", ":1:"},
        {"set Duration 1\n# no particle\n", ":2:"},
        {"", ": no particle line in the scenario (it is empty)"}, // no line to name
        {"particle 1 2 3 4 5\n\x7f"
         "ELF\x02\x01\n",
         ":2:"},                                    // not text
        {"# caf\xe9\nparticle 1 2 3 4 5\n", ":1:"}, // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string path = Write(c.text);
        Result r = Run("'" + path + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(path + c.where), std::string::npos) << r.err;
    }
}

TEST_F(BatchRunner, MissingFilesAndBadArgumentsExitWithStatusTwo) {
    std::string good = "'" + Write(TWO_PARTICLES) + "'";
    const std::string arguments[] = {
        "'" + directory + "/missing.txt'",
        "'" + directory + "'",
        "",
        good + " --every 0",
        good + " --every",
        good + " --max-frames x",
        good + " --frames 3",
        "/dev/zero", // endless: read only up to the size limit
    };
    for (const std::string& a : arguments) {
        SCOPED_TRACE(a);
        Result r = Run(a);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("astrelon-batch: "), std::string::npos);
    }
    EXPECT_NE(Run("'" + directory + "/missing.txt'").err.find("cannot read"), std::string::npos);
}

// The orbit's first 100 frames, printed and drawn with `options`: particle 0's path and the
// picture.
class BatchPicture : public BatchRunner {
  protected:
    void DrawOrbit(const std::string& options) {
        std::string scenario = "'" + Write(ORBIT) + "' --max-frames 100";
        Result frames = Run(scenario);
        ASSERT_EQ(frames.status, 0) << frames.err;
        path = PathOf(frames.out, 0);
        ASSERT_EQ(path.size(), 100u);

        std::string file = directory + "/orbit.png";
        Result r = Run(scenario + " --picture '" + file + "' " + options);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "") << "no CSV with a picture";
        EXPECT_EQ(Lines(r.err).back(), Lines(frames.err).back()) << "the same run";
        std::string error;
        ASSERT_TRUE(DecodePng(ReadFileBytes(file), p.width, p.height, p.rgb, error)) << error;
    }
    std::vector<std::pair<int, int>> path;
    Picture p;
};

TEST_F(BatchPicture, InTrailModeShowsTheWholePath) {
    ASSERT_NO_FATAL_FAILURE(DrawOrbit("--size 160x120"));
    ASSERT_EQ(p.width, ORBIT_WIDTH);
    ASSERT_EQ(p.height, ORBIT_HEIGHT);
    for (auto [x, y] : path) {
        EXPECT_TRUE(p.Lit(x, y)) << "the trail at (" << x << ", " << y << ")";
    }
    // The ball's own red, and nothing where the orbit never went.
    std::uint32_t start = p.rgb[60 * ORBIT_WIDTH + 40];
    EXPECT_GE(start >> 16 & 0xFF, 0x80u);
    EXPECT_EQ(start & 0xFFFF, 0u);
    EXPECT_TRUE(p.Lit(80, 60)) << "the heavy ball";
    for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}, {80, 45}, {65, 60}}) {
        EXPECT_FALSE(p.Lit(x, y)) << "(" << x << ", " << y << ")";
    }
}

TEST_F(BatchPicture, InAnimateModeShowsOnlyTheLastPictures) {
    ASSERT_NO_FATAL_FAILURE(DrawOrbit("--draw animate")); // at the default size, 800 x 550
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 550);
    auto [lastX, lastY] = path.back();
    EXPECT_TRUE(p.Lit(lastX, lastY));
    EXPECT_TRUE(p.Lit(80, 60));
    // Two 8 x 8 balls at most; every earlier position clear of both is black again.
    EXPECT_LE(p.LitCount(), 2 * 64);
    int checked = 0;
    for (auto [x, y] : path) {
        bool nearLast = std::abs(x - lastX) <= 8 && std::abs(y - lastY) <= 8;
        bool nearCentre = std::abs(x - 80) <= 8 && std::abs(y - 60) <= 8;
        if (!nearLast && !nearCentre) {
            EXPECT_FALSE(p.Lit(x, y)) << "(" << x << ", " << y << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 80);
}

TEST_F(BatchRunner, BadPictureArgumentsExitWithStatusTwoAndWriteNothing) {
    std::string good = "'" + Write(ORBIT) + "' --max-frames 3";
    std::string file = "'" + directory + "/view.png'";
    const std::string arguments[] = {
        good + " --picture",
        good + " --picture ''",
        good + " --picture '" + directory + "/missing/view.png'",
        good + " --picture '" + directory + "'",
        good + " --picture " + file + " --size",
        good + " --picture " + file + " --size 0x10",
        good + " --picture " + file + " --size 4097x10",
        good + " --picture " + file + " --size 10x4097",
        good + " --picture " + file + " --size 10",
        good + " --picture " + file + " --size 10x",
        good + " --picture " + file + " --size x10",
        good + " --picture " + file + " --size -5x10",
        good + " --picture " + file + " --size +5x10",
        good + " --picture " + file + " --size 1.5x10",
        good + " --picture " + file + " --size 10x10x10",
        good + " --picture " + file + " --size 99999999999x10",
        good + " --picture " + file + " --draw",
        good + " --picture " + file + " --draw sideways",
        good + " --picture " + file + " --draw Trail",
        good + " --size 10x10",
        good + " --draw trail",
    };
    for (const std::string& a : arguments) {
        SCOPED_TRACE(a);
        Result r = Run(a);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("astrelon-batch: "), std::string::npos);
        EXPECT_EQ(std::ifstream(directory + "/view.png").good(), false);
    }
    EXPECT_NE(Run(good + " --picture '" + directory + "/missing/view.png'")
                  .err.find(directory + "/missing/view.png: "),
              std::string::npos);
    // The extreme sizes are accepted.
    Result r = Run(good + " --picture " + file + " --size 1x4096");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Found before the run (no summary line yet): a folder that cannot be written, also as the
// folder of a symbolic link's target, and a path that holds no regular file.
TEST_F(BatchRunner, PictureThatCannotBeWrittenIsRefusedBeforeTheRun) {
    std::string locked = directory + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    ASSERT_TRUE(std::ofstream(locked + "/old.png") << "an older picture");
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    ASSERT_EQ(symlink((locked + "/old.png").c_str(), (directory + "/link.png").c_str()), 0);
    ASSERT_EQ(mkfifo((directory + "/fifo.png").c_str(), 0644), 0);
    // Root may write anywhere; without the capabilities that allow it, it may not.
    std::string launcher =
        geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search" : "";
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {locked + "/view.png", "its folder cannot be written: Permission denied"},
        {locked + "/old.png", "its folder cannot be written: Permission denied"},
        {directory + "/link.png", "its folder cannot be written: Permission denied"},
        {directory + "/fifo.png", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Result r = Run("'" + Write(ORBIT) + "' --max-frames 3 --picture '" + c.path + "'", "", "",
                       launcher);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "astrelon-batch: " + c.path + ": cannot write the picture: " + c.why + "\n");
    }
    EXPECT_EQ(ReadAll(locked + "/old.png"), "an older picture");
    struct stat link {};
    EXPECT_TRUE(lstat((directory + "/link.png").c_str(), &link) == 0 && S_ISLNK(link.st_mode));
    chmod(locked.c_str(), 0755);
}

// The picture needs no display, so a window system named in the environment, with no display
// to reach, changes nothing: the same picture, drawn offscreen.
TEST_F(BatchRunner, PictureIsDrawnOffscreenWhateverWindowSystemIsNamed) {
    std::string scenario = "'" + Write(ORBIT) + "' --max-frames 50 --size 160x120 --picture '";
    Result plain = Run(scenario + directory + "/plain.png'");
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* platform : {"xcb", "wayland"}) {
        SCOPED_TRACE(platform);
        std::string file = directory + "/" + platform + ".png";
        Result r = Run(scenario + file + "'", "", "", std::string("QT_QPA_PLATFORM=") + platform);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadAll(file), ReadAll(directory + "/plain.png"));
    }
}

TEST_F(BatchRunner, HelpAndVersionGoToStandardOutputWithStatusZero) {
    Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* part :
         {"usage: astrelon-batch SCENARIO", "--every K", "--max-frames N", "--picture FILE.png",
          "--size WxH", "--draw trail|animate", "--summary", "--version", "standard input",
          "exit status:", "  2  bad usage"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    // Also after a scenario and other options: nothing runs.
    EXPECT_EQ(Run("'" + Write(TWO_PARTICLES) + "' --every 2 --help").out, help.out);
    Result version = Run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("astrelon-batch ") + ASTRELON_VERSION + "\n");
}

TEST_F(BatchRunner, UnknownOptionPrintsTheUsageOnStandardError) {
    Result r = Run("'" + Write(TWO_PARTICLES) + "' --frames 3");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("astrelon-batch: unexpected argument '--frames'\n"
                          "usage: astrelon-batch SCENARIO",
                          0),
              0u)
        << r.err;
}

// Options are told apart by their whole names: a shortened one is refused with the name it lacks,
// a misspelt one or one joined to its value as not understood; nothing runs.
TEST_F(BatchRunner, ShortenedOrMisspeltOptionsAreRefused) {
    struct Case {
        const char* arguments;
        const char* refusal;
    } cases[] = {
        {"--ev 3", "unexpected argument '--ev': options are written in full, as --every"},
        {"--max 3", "unexpected argument '--max': options are written in full, as --max-frames"},
        {"--pic p.png", "unexpected argument '--pic': options are written in full, as --picture"},
        {"--summ", "unexpected argument '--summ': options are written in full, as --summary"},
        {"--hel", "unexpected argument '--hel': options are written in full, as --help"},
        {"--every=3", "unexpected argument '--every=3'"},
        {"--Every 3", "unexpected argument '--Every'"},
        {"-every 3", "unexpected argument '-every'"},
        {"--summaries", "unexpected argument '--summaries'"},
        {"--", "unexpected argument '--'"},
    };
    std::string scenario = "'" + Write(TWO_PARTICLES) + "' ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Result r = Run(scenario + c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("astrelon-batch: " + std::string(c.refusal) +
                                  "\nusage: astrelon-batch SCENARIO",
                              0),
                  0u)
            << r.err;
    }
}

TEST_F(BatchRunner, DashReadsTheScenarioFromStandardInputBoundedAsFiles) {
    std::string path = Write(ORBIT);
    Result fromFile = Run("'" + path + "' --max-frames 50");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    Result fromPipe = Run("- --max-frames 50 <'" + path + "'");
    EXPECT_EQ(fromPipe.status, 0) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, fromFile.out);
    EXPECT_EQ(fromPipe.err, fromFile.err);
    // Through a pipe, and an endless one: it ends with the size error.
    EXPECT_EQ(Run("- --max-frames 50", "cat '" + path + "'").out, fromFile.out);
    // A pipe named by a path, as process substitution gives one.
    EXPECT_EQ(Run("/dev/stdin --max-frames 50", "cat '" + path + "'").out, fromFile.out);
    Result endless = Run("-", "cat /dev/zero");
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.out, "");
    EXPECT_NE(endless.err.find("<stdin>: the scenario is larger than 16 MiB"), std::string::npos)
        << endless.err;
    Result faulty = Run("- <'" + Write("particle 1 2 3 4\n") + "'");
    EXPECT_EQ(faulty.status, 2);
    EXPECT_NE(faulty.err.find("<stdin>:1: "), std::string::npos) << faulty.err;
}

// A light particle on a circle of radius 40 about a heavy one at the origin (v^2 = M / r): over
// an eighth of an orbit both errors stay small; the CSV is the same with and without --summary.
TEST_F(BatchRunner, SummaryGivesSmallErrorsAndLeavesTheFramesUnchanged) {
    std::string path = Write("set OutputInterval 0.001\n"
                             "set Duration 10\n"
                             "particle 0 0 0 0 1e8\n"
                             "particle 40 0 0 1581.1388300841897 1\n");
    Result plain = Run("'" + path + "' --max-frames 20");
    ASSERT_EQ(plain.status, 0) << plain.err;
    Result r = Run("'" + path + "' --max-frames 20 --summary");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out);
    std::vector<std::string> err = Lines(r.err);
    ASSERT_GE(err.size(), 2u);
    EXPECT_EQ(err[err.size() - 2], Lines(plain.err).back());
    double energy = -1, momentum = -1;
    ASSERT_EQ(std::sscanf(err.back().c_str(), "energy_error=%lf angular_momentum_error=%lf",
                          &energy, &momentum),
              2)
        << err.back();
    EXPECT_TRUE(std::isfinite(energy) && std::isfinite(momentum)) << err.back();
    // Measured: 2.1e-7 and 1.1e-7; a summary of the first frame against itself would give 0.
    EXPECT_GT(energy, 0.0);
    EXPECT_GT(momentum, 0.0);
    EXPECT_LT(energy, 1e-6);
    EXPECT_LT(momentum, 1e-6);
    // The same run drawn as a picture measures the same frames.
    Result drawn = Run("'" + path + "' --max-frames 20 --summary --picture '" + directory +
                       "/orbit.png' --size 100x100");
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(Lines(drawn.err).back(), err.back());
    // A particle at rest has neither energy nor angular momentum to compare with.
    Result still = Run("'" + Write("particle 5 5 0 0 1\n") + "' --max-frames 3 --summary");
    EXPECT_EQ(Lines(still.err).back(), "energy_error=nan angular_momentum_error=nan");
}

// A full disk: the frames (a few rows or many blocks of them), the help and the version each end
// with the error on standard error and status 2, and a long run ends at its first lost block.
TEST_F(BatchRunner, StandardOutputThatCannotBeWrittenExitsWithStatusTwo) {
    std::string scenario = "'" + Write(ORBIT) + "'";
    const std::string arguments[] = {
        scenario + " --max-frames 3",
        scenario + " --max-frames 100000",
        scenario + " --max-frames 3 --summary",
        "--help",
        "--version",
    };
    for (const std::string& a : arguments) {
        SCOPED_TRACE(a);
        Result r = Run(a, "", "/dev/full");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "astrelon-batch: cannot write standard output: No space left on device\n");
    }
    // The run's report on a full standard error: the CSV is written, the run is not told.
    for (const std::string& a :
         {scenario + " --max-frames 3", scenario + " --max-frames 3 --summary",
          scenario + " --max-frames 3 --picture '" + directory + "/p.png'"}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(Run(a, "", "", "", "/dev/full").status, 2);
    }
    // The same runs to a file that takes them succeed.
    EXPECT_EQ(Run(scenario + " --max-frames 3").status, 0);
    EXPECT_EQ(Run("--version").status, 0);
}

// The ten-particle collapse clicked near the centre (Light particles at rest, Red balls): without
// merging its energy is lost many times over in the close passages; with --merge, or with the
// scenario's own setting, the particles that touch merge and what the integration changed stays
// below 1 %, the frames and the merges the same either way.
TEST_F(BatchRunner, MergeOnContactKeepsTheCollapseEnergyAndCountsTheMerges) {
    std::string scenario;
    for (int k = 0; k < 10; ++k) {
        scenario += "particle " + std::to_string(200 + 37 * k) + " " +
                    std::to_string(300 + 41 * (k % 3)) + " 0 0 1000000\n";
    }
    std::string path = Write(scenario);
    auto energyError = [](const Result& r) {
        double error = -1;
        std::sscanf(Lines(r.err).back().c_str(), "energy_error=%lf", &error);
        return error;
    };
    Result plain = Run("'" + path + "' --max-frames 10000 --summary");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_GT(energyError(plain), 1.0) << plain.err;
    EXPECT_EQ(Lines(plain.err).back().find("merges="), std::string::npos);
    Result merged = Run("'" + path + "' --max-frames 10000 --summary --merge");
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_LE(energyError(merged), 0.01) << merged.err;
    EXPECT_NE(Lines(merged.err).back().find(" merges="), std::string::npos) << merged.err;
    EXPECT_NE(merged.out, plain.out);
    Result set =
        Run("'" + Write("set MergeOnContact 1\n" + scenario) + "' --max-frames 10000 --summary");
    EXPECT_EQ(set.out, merged.out);
    EXPECT_EQ(set.err, merged.err);
}

// Two balls at rest fall together and merge: in Animate mode the view shows the one body left,
// with no picture of the other where it was drawn last; the run prints the same end either way.
TEST_F(BatchPicture, InAnimateModeAMergedParticleLeavesNoPictureBehind) {
    std::string scenario = "'" +
                           Write("particle 40 60 0 0 1000000\nparticle 120 60 0 0 1000000\n") +
                           "' --max-frames 2000 --merge";
    Result frames = Run(scenario);
    ASSERT_EQ(frames.status, 0) << frames.err;
    std::string file = directory + "/merged.png";
    Result r = Run(scenario + " --picture '" + file + "' --size 160x120 --draw animate");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.err).back(), Lines(frames.err).back()) << "the same run";
    std::string error;
    ASSERT_TRUE(DecodePng(ReadFileBytes(file), p.width, p.height, p.rgb, error)) << error;
    EXPECT_TRUE(p.Lit(80, 60));
    EXPECT_GT(p.LitCount(), 0);
    EXPECT_LE(p.LitCount(), 64); // one 8 x 8 ball
}
