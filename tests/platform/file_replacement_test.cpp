#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileReplacement : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = ::testing::TempDir() + "file_replacement_XXXXXX";
        ASSERT_NE(mkdtemp(directory.data()), nullptr);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }

    std::string At(const std::string& name) const { return directory + "/" + name; }

    static bool Save(const std::string& path, const std::string& text) {
        std::string why;
        bool saved = ReplaceFileContents(path, text.data(), text.size(), why);
        EXPECT_TRUE(saved) << path << ": " << why;
        return saved;
    }

    static std::string Read(const std::string& path) {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }

    // Every name in `folder`, hidden ones too.
    std::vector<std::string> Names(const std::string& folder = "") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.empty() ? directory : folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string directory;
};

TEST_F(FileReplacement, ReplacesAFileWithItsNewContents) {
    std::string path = At("picture.png");
    ASSERT_TRUE(Save(path, "first"));
    ASSERT_TRUE(Save(path, "second, longer"));
    EXPECT_EQ(Read(path), "second, longer");
    EXPECT_EQ(Names(), std::vector<std::string>{"picture.png"});
}

// Saving through a symlink writes its final target and leaves every link in the chain as it
// was; a dangling link has its target created.
TEST_F(FileReplacement, ASymlinkStaysAndItsTargetGetsTheContents) {
    ASSERT_EQ(mkdir(At("sub").c_str(), 0755), 0);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points at
        std::string target;
    };
    const Case cases[] = {
        {"relative", {{"link", "target"}}, "target"},
        {"absolute", {{"link", At("target")}}, "target"},
        {"a chain into a folder",
         {{"link", "sub/link"}, {"sub/link", "../sub/target"}},
         "sub/target"},
        {"dangling", {{"link", "sub/made"}}, "sub/made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) != "dangling") {
            std::ofstream(At(c.target)) << "old";
        }
        for (const auto& [name, points] : c.links) {
            ASSERT_EQ(symlink(points.c_str(), At(name).c_str()), 0);
        }
        ASSERT_TRUE(Save(At("link"), "new contents"));
        EXPECT_EQ(Read(At(c.target)), "new contents");
        for (const auto& [name, points] : c.links) {
            std::error_code error;
            EXPECT_TRUE(fs::is_symlink(At(name), error)) << name;
            EXPECT_EQ(fs::read_symlink(At(name), error).string(), points);
            fs::remove(At(name));
        }
        fs::remove(At(c.target));
        EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
        EXPECT_EQ(Names(At("sub")), std::vector<std::string>{});
    }

    ASSERT_EQ(symlink("sub", At("folder").c_str()), 0);
    std::string why;
    EXPECT_FALSE(ReplaceFileContents(At("folder"), "x", 1, why));
    EXPECT_EQ(why, "it is a directory");
    EXPECT_TRUE(fs::is_symlink(At("folder")));

    ASSERT_EQ(symlink("loop", At("loop").c_str()), 0);
    EXPECT_FALSE(ReplaceFileContents(At("loop"), "x", 1, why));
    EXPECT_TRUE(fs::is_symlink(At("loop")));
}

// The new file has the mode, owner and group of the one it replaces (another owner only where
// the user may give files away).
TEST_F(FileReplacement, TheFileKeepsItsModeOwnerAndGroup) {
    bool administrator = geteuid() == 0;
    uid_t owner = administrator ? 1234 : geteuid();
    gid_t group = administrator ? 5678 : getegid();
    for (mode_t mode : {0600, 0640, 0444, 0755, 0604}) {
        SCOPED_TRACE(mode);
        std::string path = At("kept");
        std::ofstream(path) << "old";
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(chown(path.c_str(), owner, group), 0);
        ASSERT_TRUE(Save(path, "new"));
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(status.st_uid, owner);
        EXPECT_EQ(status.st_gid, group);
        EXPECT_EQ(Read(path), "new");
        fs::remove(path);
    }
}

// A new file gets what the umask leaves of 0666, as any file the user creates.
TEST_F(FileReplacement, ANewFileFollowsTheUmask) {
    for (mode_t mask : {022, 027, 077}) {
        SCOPED_TRACE(mask);
        mode_t before = umask(mask);
        bool saved = Save(At("new"), "new");
        umask(before);
        ASSERT_TRUE(saved);
        struct stat status {};
        ASSERT_EQ(stat(At("new").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask);
        fs::remove(At("new"));
    }
}

TEST_F(FileReplacement, AnyNameTheFileSystemTakesCanBeSaved) {
    for (std::size_t length : {1, 200, 245, 250, 255}) {
        SCOPED_TRACE(length);
        std::string name(length, 'n');
        ASSERT_TRUE(Save(At(name), "first"));
        ASSERT_TRUE(Save(At(name), "second"));
        EXPECT_EQ(Read(At(name)), "second");
        EXPECT_EQ(Names(), std::vector<std::string>{name});
        fs::remove(At(name));
    }
}

// A file with more than one name is replaced under the name saved to: its other names keep the
// old contents (the new file is never half written under any of them).
TEST_F(FileReplacement, AHardLinkedFileIsReplacedUnderTheSavedNameOnly) {
    std::ofstream(At("saved")) << "old";
    ASSERT_EQ(link(At("saved").c_str(), At("other").c_str()), 0);
    ASSERT_TRUE(Save(At("saved"), "new"));
    EXPECT_EQ(Read(At("saved")), "new");
    EXPECT_EQ(Read(At("other")), "old");
    EXPECT_EQ(fs::hard_link_count(At("saved")), 1u);
    EXPECT_EQ(fs::hard_link_count(At("other")), 1u);
}

// A write that fails part-way (here the file size limit) keeps the old contents; one that
// kills the process (the limit's signal) leaves at most a short hidden temporary.
TEST_F(FileReplacement, AFailedOrKilledWriteKeepsTheOldContents) {
    std::string name(250, 'k');
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "failed");
        std::ofstream(At(name)) << "old";
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit none{0, 0};
            rlimit small{4, 4};
            setrlimit(RLIMIT_CORE, &none);
            setrlimit(RLIMIT_FSIZE, &small);
            std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            std::string why;
            bool saved = ReplaceFileContents(At(name), "new and longer", 14, why);
            _exit(!saved && why == "File too large" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(Read(At(name)), "old");
        for (const std::string& other : Names()) {
            if (other != name) {
                EXPECT_TRUE(killed) << other << " left after a failure";
                EXPECT_EQ(other[0], '.') << other;
                EXPECT_LE(other.size(), 16u) << other;
                fs::remove(At(other));
            }
        }
    }
}

// Checked on the system calls a save makes: the new name is only durable once the folder is
// synced after the rename, and the umask, shared by every thread, is never changed (a file
// another thread creates meanwhile would get the wrong mode).
TEST_F(FileReplacement, SyncsTheFolderAfterTheRenameAndLeavesTheUmask) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    std::string log = At("calls");
    // The leak checker cannot run under a tracer, so a sanitizer build's child leaves it out.
    std::string command =
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -f -qq -e "
        "trace=openat,rename,renameat,renameat2,fsync,umask -o " +
        log + " /proc/" + std::to_string(getpid()) +
        "/exe --gtest_filter=FileReplacement.ReplacesAFileWithItsNewContents >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream calls(log);
    std::string syncOfFolder;
    bool renamed = false;
    bool synced = false;
    for (std::string line; std::getline(calls, line);) {
        EXPECT_EQ(line.find("umask("), std::string::npos) << line;
        std::size_t result = line.rfind(" = ");
        if (line.find("O_DIRECTORY") != std::string::npos && result != std::string::npos) {
            syncOfFolder = "fsync(" + line.substr(result + 3) + ")";
        }
        if (line.find("rename") != std::string::npos &&
            line.find("picture.png") != std::string::npos) {
            renamed = true;
            synced = false;
        }
        synced = synced ||
                 (renamed && !syncOfFolder.empty() && line.find(syncOfFolder) != std::string::npos);
    }
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(synced) << "no fsync of the folder after the last rename";
}

} // namespace
