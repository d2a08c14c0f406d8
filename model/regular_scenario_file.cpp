// The non-blocking open: O_NONBLOCK makes the open of a FIFO return at once whether or not it
// has a writer, and fstat on the open descriptor says what was opened, with no race against a
// rename between a check and the open.
#include "model/regular_scenario_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file that is not a regular one is, in a user's words.
const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a special file";
}

} // namespace

bool ReadRegularScenarioFile(const std::string& path, Scenario& scenario, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = path + ": cannot read the scenario file: " + why;
        return false;
    };
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return fail(std::strerror(errno));
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        int statError = errno;
        close(descriptor);
        return fail(std::strerror(statError));
    }
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        return fail(std::string("it is ") + KindOfFile(status.st_mode) + ", not a regular file");
    }
    // Reads of a regular file never wait for a writer; the flag goes all the same, so that the
    // stream sees the plain blocking reads it expects.
    int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        int flagError = errno;
        close(descriptor);
        return fail(std::strerror(flagError));
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        int openError = errno;
        close(descriptor);
        return fail(std::strerror(openError));
    }
    bool read = ReadScenarioStream(file, path, scenario, error);
    std::fclose(file);
    return read;
}
