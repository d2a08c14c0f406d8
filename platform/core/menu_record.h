// The record behind a menu handle: a tree of items built from a menu template.
#pragma once

#include "platform/win32_types.h"

#include <memory>
#include <string>
#include <vector>

struct PlatformMenu;

struct PlatformMenuItem {
    std::string text; // with its `&` marks; empty for a separator
    WORD identifier = 0;
    bool separator = false;
    bool checked = false;
    std::unique_ptr<PlatformMenu> popup; // a drop-down menu, or none for a command
};

struct PlatformMenu {
    std::vector<PlatformMenuItem> items;
};

// Whether the handle is a menu made by LoadMenuA and not destroyed.
bool IsLiveMenu(HMENU menu);
