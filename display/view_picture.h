// The view's pixels as they are on its surface (trails and all) and their saving as a picture.
#pragma once

#include "platform/win32_types.h"

#include <cstdint>
#include <string>
#include <vector>

// Copies the part of the window's client area that its parent's client area shows (all of it
// for a top-level window): `width` x `height` pixels 0x00RRGGBB, top row first.
// The copy is one blit, so a frame being drawn meanwhile by the other thread is either in it or
// not, particle by particle. False (with nothing in `rgb`) for a window that is none or has an
// empty client area. Either thread.
bool CaptureViewPixels(HWND view, int& width, int& height, std::vector<std::uint32_t>& rgb);

// Writes the simulation view's pixels that the main window shows to `path` as a PNG picture,
// replacing the file only once the new one is complete. On failure returns false with a message
// that names the file.
bool SaveViewPicture(const std::string& path, std::string& error);
