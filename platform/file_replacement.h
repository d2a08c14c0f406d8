// Writing a whole file so that a failure never leaves it half written: the bytes go to a new
// file beside it, which takes its name only once complete on the disk.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes as the file at `path`, with the permissions a file created by the user
// has. On failure returns false with the reason in `why` (the system's words), the file as it
// was and nothing left beside it.
bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size,
                         std::string& why);
