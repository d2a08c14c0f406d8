// What the layer's own files look up in the registered resource tables.
#pragma once

#include "platform/resources.h"

// A bitmap file's bytes (icon false) or an icon file's (icon true), or none.
const BinaryResource* FindBinaryResource(LPCSTR name, bool icon);
const MenuResource* FindMenuResource(LPCSTR name);
