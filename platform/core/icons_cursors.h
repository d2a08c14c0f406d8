// Icons from the program's icon files and the stock arrow cursor (LoadIconA, DestroyIcon and
// LoadCursorA of platform/resources.h), and what the backend reads of an icon to show it.
#pragma once

#include "platform/dib_file.h"

// Copies the picture of a live icon, with its transparency mask; false for anything else.
bool CopyIconPicture(HICON icon, DibImage& picture);
