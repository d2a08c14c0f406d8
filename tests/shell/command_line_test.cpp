// The program's own options, as a user types them: answered without any display, before the
// window system is looked for; anything else unexpected is refused with the usage.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

// Runs the program with `environment` (env's assignments and -u options) and `arguments`.
Result RunProgram(const std::string& environment, const std::string& arguments) {
    char pattern[] = "/tmp/astrelon-command-line-XXXXXX";
    std::string directory = mkdtemp(pattern);
    std::string out = directory + "/out";
    std::string err = directory + "/err";
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                          " timeout 20 '" + ASTRELON_PROGRAM + "' " + arguments + " >'" + out +
                          "' 2>'" + err + "' </dev/null";
    int status = std::system(command.c_str());
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
    std::system(("rm -rf '" + directory + "'").c_str());
    return r;
}

} // namespace

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    Result help = RunProgram("", "--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.err, "");
    for (const char* part :
         {"usage: astrelon [SCENARIO]", "--help", "--version", "exit status:", "  0  normal end",
          "  1  no display", "  2  bad usage", "  3  a block of memory"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(RunProgram("", "scene.scn --help").out, help.out);
    Result version = RunProgram("", "--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("astrelon ") + ASTRELON_VERSION + "\n");
    // Without either, no display is still status 1.
    EXPECT_EQ(RunProgram("", "").status, 1);
}

TEST(CommandLine, UnexpectedArgumentsPrintTheUsageWithStatusTwo) {
    for (const char* arguments : {"--bogus", "a.scn b.scn"}) {
        SCOPED_TRACE(arguments);
        Result r = RunProgram("QT_QPA_PLATFORM=offscreen", arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("astrelon: unexpected argument '"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: astrelon [SCENARIO]\n"), std::string::npos) << r.err;
    }
}
