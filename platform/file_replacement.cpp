/*
 * Fills a temporary file in the target's own directory, so the closing rename stays within one
 * file system and swaps the contents in one step.
 */
#include "platform/file_replacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write may take only part: if 4 of 10 bytes go, the next pass offers 6 from offset 4.
bool WriteAll(int descriptor, const char* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        ssize_t now = write(descriptor, bytes + written, size - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            // A write of 0 bytes sets no errno, which the caller turns into its reason.
            if (now == 0) {
                errno = EIO;
            }
            return false;
        }
        written += static_cast<std::size_t>(now);
    }
    return true;
}

} // namespace

bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size,
                         std::string& why) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        why = "it is a directory";
        return false;
    }
    std::string temporary = path + ".new-XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        why = std::strerror(errno);
        return false;
    }
    // The mask can be read only by setting it; with 022, the 0600 of mkstemp becomes 0644.
    mode_t mask = umask(0);
    umask(mask);
    bool complete = WriteAll(descriptor, static_cast<const char*>(bytes), size) &&
                    fchmod(descriptor, 0666 & ~mask) == 0 && fsync(descriptor) == 0;
    // Kept now because close and unlink may overwrite errno.
    int error = errno;
    if (close(descriptor) != 0 && complete) {
        complete = false;
        error = errno;
    }
    if (complete && std::rename(temporary.c_str(), path.c_str()) != 0) {
        complete = false;
        error = errno;
    }
    if (!complete) {
        unlink(temporary.c_str());
        why = std::strerror(error);
    }
    return complete;
}
