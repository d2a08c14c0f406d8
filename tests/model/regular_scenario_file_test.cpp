// The window's reading of a scenario: a regular file (also through a symbolic link) is read as
// any scenario is; anything else is refused at once, named with what it is, without waiting for
// a writer that may never come.
#include "model/regular_scenario_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class RegularScenarioFile : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = ::testing::TempDir() + "regular_scenario_XXXXXX";
        ASSERT_NE(mkdtemp(directory.data()), nullptr);
    }
    void TearDown() override { std::system(("rm -rf '" + directory + "'").c_str()); }
    std::string directory;
};

TEST_F(RegularScenarioFile, ReadsARegularFileAlsoThroughALink) {
    std::string path = directory + "/two.scn";
    std::ofstream(path) << "set Duration 3\nparticle 1 2 0 0 5\nparticle 3 4 0 0 6\n";
    std::string link = directory + "/link.scn";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    for (const std::string& name : {path, link}) {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(ReadRegularScenarioFile(name, scenario, error)) << error;
        ASSERT_EQ(scenario.particles.size(), 2u);
        EXPECT_EQ(scenario.particles[1].mass, 6.0);
    }
    Scenario scenario;
    std::string error;
    std::ofstream(path) << "particle 1 2 3 4\n";
    EXPECT_FALSE(ReadRegularScenarioFile(path, scenario, error));
    EXPECT_EQ(error.rfind(path + ":1: ", 0), 0u) << error;
}

// A named pipe with no writer would hold a plain open for good; so would one behind a link.
TEST_F(RegularScenarioFile, RefusesWhatIsNotARegularFileNamingIt) {
    std::string fifo = directory + "/pipe.scn";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string fifoLink = directory + "/pipe-link.scn";
    ASSERT_EQ(symlink(fifo.c_str(), fifoLink.c_str()), 0);
    std::string socketPath = directory + "/socket.scn";
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {fifo, "it is a named pipe (FIFO), not a regular file"},
        {fifoLink, "it is a named pipe (FIFO), not a regular file"},
        {directory, "it is a folder, not a regular file"},
        {"/dev/null", "it is a character device, not a regular file"},
        // A socket cannot be opened at all: the system's reason is given.
        {socketPath, "No such device or address"},
        {directory + "/missing.scn", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(ReadRegularScenarioFile(c.path, scenario, error));
        EXPECT_EQ(error, c.path + ": cannot read the scenario file: " + c.why);
    }
    close(listening);
}

} // namespace
