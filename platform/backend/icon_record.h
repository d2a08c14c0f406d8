// The records behind icon and cursor handles, and the icon as the toolkit shows it.
#pragma once

#include "platform/dib_file.h"

#include <QIcon>

struct PlatformIcon {
    DibImage image; // with its transparency mask
};

struct PlatformCursor {
    int shape; // the stock cursor's number
};

// A live icon's picture for a top-level window's frame; an empty icon for anything else.
QIcon NativeIconOf(HICON icon);
