// The batch runner's picture of a run: the display's own frame drawing into a view that no one
// sees, under the toolkit's offscreen platform, written as a PNG file at the end.
#pragma once

#include <string>

// The largest view side --size accepts, and the view's size without it.
constexpr int PICTURE_MAX_SIDE = 4096;
constexpr int PICTURE_DEFAULT_WIDTH = 800;
constexpr int PICTURE_DEFAULT_HEIGHT = 550;

// "WxH": two whole numbers in 1..PICTURE_MAX_SIDE joined by an 'x'.
bool ReadViewSize(const char* text, int& width, int& height);

// "trail" or "animate" as the draw mode's code (DRAW_TRAIL or DRAW_ANIMATE).
bool ReadDrawModeName(const char* text, int& drawMode);

// Whether a picture may be written at `path`, checked without writing: it is a regular file or
// none, and the folder it is in (a symbolic link's target's) exists and may be written. On
// failure returns false with a message that names the file. The write itself may still fail.
bool PicturePathUsable(const std::string& path, std::string& error);

// Starts the platform offscreen (whatever QT_QPA_PLATFORM names), makes a hidden view of
// `width` x `height` client pixels as the run's SimulationViewHandle, loads the sprite catalogue,
// wires the display's run hooks and sets the draw mode. Call once, on the main thread, which then
// runs the simulation itself. False with a message when the platform or the view cannot be made.
bool OpenPictureView(int width, int height, int drawMode, std::string& error);

// Writes what the view shows to `path`; then lets the view and the catalogue go.
bool WritePictureAndClose(const std::string& path, std::string& error);
