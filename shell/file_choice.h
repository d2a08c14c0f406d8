// The file a user picks in the system's open and save dialogs, as a path.
#pragma once

#include "platform/win32_types.h"

#include <string>

// Filters in the dialogs' form: pairs of a label and its patterns, each ended by a zero, the
// list by one more.
inline constexpr char SCENARIO_FILTER[] = "Scenarios (*.scn)\0*.scn\0All files (*)\0*\0";
inline constexpr char PICTURE_FILTER[] = "PNG pictures (*.png)\0*.png\0";

// The path of an existing file the user chose, or false when the dialog was cancelled.
bool ChooseFileToOpen(HWND owner, const char* title, const char* filter, std::string& path);
// The path the user chose to write, `extension` added when the name has none (the dialog asks
// before an existing file is replaced), or false when the dialog was cancelled.
bool ChooseFileToSave(HWND owner, const char* title, const char* filter, const char* extension,
                      std::string& path);
