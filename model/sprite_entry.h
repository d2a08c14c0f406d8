// What a placed particle borrows from the sprite catalogue: its picture, its mask and the
// picture's size. The catalogue owns the contexts; everyone else only copies the handles.
#pragma once

#include "platform/win32_types.h"

struct SpriteEntry {
    HDC image;         // memory context holding the picture
    HDC mask;          // memory context holding the mask: white outside the shape, black inside
    BITMAP bitmapInfo; // the picture's description; only width and height are read
};
