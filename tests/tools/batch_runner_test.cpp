// The batch runner as a user runs it: the built program on scenario files, its CSV, its errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    Result Run(const std::string& arguments) {
        std::string out = directory + "/out";
        std::string err = directory + "/err";
        std::string command = std::string("'") + ASTRELON_BATCH_PROGRAM + "' " + arguments + " >'" +
                              out + "' 2>'" + err + "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
    }
    std::string directory;
};

const char* const TWO_PARTICLES = "# two equal particles at rest, 100.5 px apart\n"
                                  "\n"
                                  "set Duration 0.003\n"
                                  "particle 100 100 0 0 1e6\n"
                                  "  particle\t200.5  100 0 0 1000000.0\n";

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
        {"", ":0:"},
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
