// A picture's size read from the program's built-in bitmap file, without loading the picture:
// what the batch runner's merging on contact needs when it draws nothing.
#pragma once

#include "platform/win32_types.h"

// The description of the built-in bitmap `identifier` with its width and height (the rest
// zero); all zero when there is no such bitmap.
BITMAP EmbeddedPictureSize(int identifier);
