#include "platform/file_replacement.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a save really goes: the file a chain of symlinks ends at (a dangling link's target is
// created), split into its folder and its name.
struct Destination {
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat status {};
};

constexpr int MOST_SYMLINKS_FOLLOWED = 40; // as the kernel's own limit for a path

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows `path` through symlinks to what the save must replace. Returns 0 or an errno value.
int FindDestination(std::string path, Destination& destination) {
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return errno;
            }
            destination.exists = false;
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            destination.exists = true;
            destination.status = status;
            break;
        }
        if (followed == MOST_SYMLINKS_FOLLOWED) {
            return ELOOP;
        }
        char target[PATH_MAX];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            return ENAMETOOLONG;
        }
        std::string next(target, static_cast<std::size_t>(length));
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    std::size_t slash = path.rfind('/');
    destination.folder = FolderOf(path);
    destination.name = slash == std::string::npos ? path : path.substr(slash + 1);
    return destination.name.empty() && !destination.exists ? ENOENT : 0;
}

// Creates a new file with a short hidden name in `folder`, so that even a name of the longest
// length the file system takes can be saved and a temporary left by a crash stays out of sight.
// `mode` goes through the umask as for any file the user creates.
int CreateTemporary(int folder, mode_t mode, std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            return -1;
        }
        name = ".astrelon-";
        for (unsigned char byte : random) {
            name += letters[byte % (sizeof letters - 1)];
        }
        int descriptor =
            openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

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

// Gives the new file the owner, group and mode of the one it replaces. The owner can only be
// given away by the administrator, so a refusal keeps the user's own; the group likewise.
bool KeepOwnerAndMode(int descriptor, const struct stat& old) {
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM ||
            (fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)) {
            return false;
        }
    }
    return fchmod(descriptor, old.st_mode & 07777) == 0;
}

// Makes the folder's new entry durable. A folder opened only as a path, or a file system that
// cannot sync folders, has nothing to sync.
bool SyncFolder(int folder) {
    return fsync(folder) == 0 || errno == EBADF || errno == EINVAL;
}

} // namespace

bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size,
                         std::string& why) {
    Destination destination;
    if (int error = FindDestination(path, destination); error != 0) {
        why = std::strerror(error);
        return false;
    }
    if ((destination.exists && S_ISDIR(destination.status.st_mode)) || destination.name.empty()) {
        why = "it is a directory";
        return false;
    }
    int folder = open(destination.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 && errno == EACCES) {
        folder = open(destination.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (folder < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A file that replaces another is private until it has the old one's owner and mode.
    std::string temporary;
    int descriptor = CreateTemporary(folder, destination.exists ? 0600 : 0666, temporary);
    if (descriptor < 0) {
        why = std::strerror(errno);
        close(folder);
        return false;
    }
    bool complete = (!destination.exists || KeepOwnerAndMode(descriptor, destination.status)) &&
                    WriteAll(descriptor, static_cast<const char*>(bytes), size) &&
                    fsync(descriptor) == 0;
    int error = errno;
    if (close(descriptor) != 0 && complete) {
        complete = false;
        error = errno;
    }
    if (complete && renameat(folder, temporary.c_str(), folder, destination.name.c_str()) != 0) {
        complete = false;
        error = errno;
    }
    if (!complete) {
        unlinkat(folder, temporary.c_str(), 0);
        why = std::strerror(error);
    } else if (!SyncFolder(folder)) {
        complete = false;
        why = std::string("the new contents may not survive a crash: ") + std::strerror(errno);
    }
    close(folder);
    return complete;
}
