// An icon as the toolkit shows it in a top-level window's frame.
#pragma once

#include "platform/win32_types.h"

#include <QIcon>

// A live icon's picture, clear where its mask lets the background through; an empty icon for
// anything else.
QIcon NativeIconOf(HICON icon);
