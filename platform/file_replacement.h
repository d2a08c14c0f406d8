// Writing a whole file so that a failure never leaves it half written: the bytes go to a new
// file beside it, which takes its name only once complete on the disk.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes as the file at `path`. A symlink stays as it is and the file it ends at
// gets the bytes (a dangling one has its target created). A file that exists keeps its mode,
// group and owner (as far as the user may set them); a new one gets the mode the umask leaves
// of 0666. A file with other hard links is replaced under this name only: its other names keep
// the old contents. On failure returns false with the reason in `why` (the system's words), the
// file as it was and nothing left beside it; the one exception is a failure to sync the folder
// once the new file has its name, which is reported with the new contents in place.
bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size,
                         std::string& why);
