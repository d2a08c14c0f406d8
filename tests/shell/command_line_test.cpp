// The program's command line, as a user types them: the help and the version answered without
// any display, and the whole line checked before the window system is looked for: anything
// unexpected is refused with the usage, the toolkit's options are taken. Output that cannot be
// written is a fault of its own.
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

// Runs the program with `environment` (env's assignments and -u options) and `arguments`;
// `redirections` of the shell's own override those to files. `timeout` is the shell command
// it runs under.
Result RunProgram(const std::string& environment, const std::string& arguments,
                  const std::string& redirections = "", const std::string& timeout = "timeout 20") {
    char pattern[] = "/tmp/astrelon-command-line-XXXXXX";
    std::string directory = mkdtemp(pattern);
    std::string out = directory + "/out";
    std::string err = directory + "/err";
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                          " " + timeout + " '" + ASTRELON_PROGRAM + "' " + arguments + " >'" + out +
                          "' 2>'" + err + "' </dev/null " + redirections;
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
}

// Without a display: status 1, and a way out that an installed program's user has.
TEST(CommandLine, NoDisplaySaysWhatTheUserCanDo) {
    for (const char* arguments : {"", "scene.scn", "-style fusion scene.scn"}) {
        SCOPED_TRACE(arguments);
        Result r = RunProgram("", arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("astrelon: no display found"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("xvfb-run astrelon"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("make"), std::string::npos) << r.err;
    }
}

// Checked before the display is looked for, so that none is needed to be told.
TEST(CommandLine, UnexpectedArgumentsPrintTheUsageWithStatusTwo) {
    struct Case {
        const char* arguments;
        const char* complaint;
    };
    const Case cases[] = {
        {"--bogus", "unexpected argument '--bogus'"},
        {"a.scn b.scn", "unexpected argument 'b.scn'"},
        {"-platfrom offscreen", "unexpected argument '-platfrom'"},
        {"-style fusion -x", "unexpected argument '-x'"},
        {"a.scn -platform", "option '-platform' needs a value"},
    };
    for (const char* environment : {"", "QT_QPA_PLATFORM=offscreen"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(environment) + " " + c.arguments);
            Result r = RunProgram(environment, c.arguments);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(std::string("astrelon: ") + c.complaint + "\n"), std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find("usage: astrelon [SCENARIO]\n"), std::string::npos) << r.err;
        }
    }
}

// The toolkit's -platform, in either spelling, is a display of its own: with no other, the
// program runs on it until SIGTERM ends it with status 0.
TEST(CommandLine, TheToolkitsPlatformOptionNeedsNoOtherDisplay) {
    for (const char* arguments : {"-platform offscreen", "--platform offscreen -reverse"}) {
        SCOPED_TRACE(arguments);
        Result r = RunProgram("", arguments, "", "timeout --preserve-status -s TERM 3");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
    }
}

// A help or a version that cannot be written (a full disk) is a fault, as in the batch runner.
TEST(CommandLine, OutputThatCannotBeWrittenIsStatusTwo) {
    for (const char* arguments : {"--help", "--version"}) {
        SCOPED_TRACE(arguments);
        Result r = RunProgram("", arguments, ">/dev/full");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("astrelon: cannot write standard output: No space left on device"),
                  std::string::npos)
            << r.err;
    }
    // A usage error, or the lack of a display, whose message cannot be written: status 2 too.
    EXPECT_EQ(RunProgram("", "--bogus", "2>/dev/full").status, 2);
    EXPECT_EQ(RunProgram("", "", "2>/dev/full").status, 2);
}
