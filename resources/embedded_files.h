// The bitmap and icon files built into the program, by identifier.
#pragma once

#include "platform/resources.h"

extern const BinaryResource embeddedBitmaps[];
extern const SIZE_T embeddedBitmapsCount;
extern const BinaryResource embeddedIcons[];
extern const SIZE_T embeddedIconsCount;
