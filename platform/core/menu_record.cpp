// Menus built from menu templates: LoadMenuA and DestroyMenu, a window's menu, and the items'
// check marks.
#include "platform/core/menu_record.h"
#include "platform/core/backend_menus.h"
#include "platform/core/interface_thread.h"
#include "platform/core/resource_tables.h"
#include "platform/core/window_record.h"
#include "platform/resources.h"

#include <mutex>
#include <unordered_set>

namespace {

std::mutex menusLock;
std::unordered_set<const PlatformMenu*>& LiveMenus() {
    static std::unordered_set<const PlatformMenu*> live;
    return live;
}

// Builds the items of one level from `next` on, while the lines are at `depth`; deeper lines
// after an item become its drop-down menu.
void BuildLevel(PlatformMenu& menu, const MenuItemTemplate* lines, SIZE_T count, SIZE_T& next,
                int depth) {
    while (next < count && lines[next].depth >= depth) {
        const MenuItemTemplate& line = lines[next];
        if (line.depth > depth) {
            ++next; // a line too deep with no item above it: skipped
            continue;
        }
        PlatformMenuItem item;
        item.separator = line.text == nullptr;
        item.text = line.text != nullptr ? line.text : "";
        item.identifier = line.identifier;
        ++next;
        if (next < count && lines[next].depth > depth) {
            item.popup = std::make_unique<PlatformMenu>();
            BuildLevel(*item.popup, lines, count, next, depth + 1);
        }
        menu.items.push_back(std::move(item));
    }
}

// The item that `item` and `flags` name (see MF_BYCOMMAND), or none. Under menusLock.
PlatformMenuItem* FindItem(PlatformMenu& menu, UINT item, UINT flags) {
    if ((flags & MF_BYPOSITION) != 0) {
        return item < menu.items.size() ? &menu.items[item] : nullptr;
    }
    for (PlatformMenuItem& entry : menu.items) {
        if (entry.popup != nullptr) {
            if (PlatformMenuItem* found = FindItem(*entry.popup, item, flags)) {
                return found;
            }
        } else if (!entry.separator && entry.identifier == item) {
            return &entry;
        }
    }
    return nullptr;
}

// The menu bar shows the marks on the interface thread; from another thread it is asked to.
void ShowChecksOfMenu(HMENU menu) {
    if (!PlatformStarted()) {
        return;
    }
    if (IsInterfaceThread()) {
        ShowMenuChecks(menu);
    } else {
        RunOnInterfaceThread([menu] { ShowMenuChecks(menu); });
    }
}

} // namespace

bool IsLiveMenu(HMENU menu) {
    std::lock_guard<std::mutex> guard(menusLock);
    return LiveMenus().count(menu) != 0;
}

HMENU LoadMenuA(HINSTANCE /*instance*/, LPCSTR name) {
    const MenuResource* resource = FindMenuResource(name);
    if (resource == nullptr) {
        return nullptr;
    }
    auto* menu = new PlatformMenu;
    SIZE_T next = 0;
    BuildLevel(*menu, resource->items, resource->count, next, 0);
    std::lock_guard<std::mutex> guard(menusLock);
    LiveMenus().insert(menu);
    return menu;
}

BOOL DestroyMenu(HMENU menu) {
    {
        std::lock_guard<std::mutex> guard(menusLock);
        if (LiveMenus().erase(menu) == 0) {
            return FALSE;
        }
    }
    delete menu;
    return TRUE;
}

HMENU GetMenu(HWND window) {
    auto record = LookupWindow(window);
    return record != nullptr && record->parent == nullptr ? record->menu : nullptr;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    DWORD before = 0;
    {
        std::lock_guard<std::mutex> guard(menusLock);
        PlatformMenuItem* entry =
            LiveMenus().count(menu) != 0 ? FindItem(*menu, item, flags) : nullptr;
        if (entry == nullptr) {
            return MENU_ITEM_MISSING;
        }
        before = entry->checked ? MF_CHECKED : MF_UNCHECKED;
        entry->checked = (flags & MF_CHECKED) != 0;
    }
    ShowChecksOfMenu(menu);
    return before;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    std::lock_guard<std::mutex> guard(menusLock);
    const PlatformMenuItem* entry =
        LiveMenus().count(menu) != 0 ? FindItem(*menu, item, flags) : nullptr;
    if (entry == nullptr) {
        return MENU_ITEM_MISSING;
    }
    UINT state = entry->checked ? MF_CHECKED : MF_UNCHECKED;
    if (entry->separator) {
        state |= MF_SEPARATOR;
    }
    if (entry->popup != nullptr) {
        UINT count = static_cast<UINT>(entry->popup->items.size());
        state |= MF_POPUP | ((count > 0xFF ? 0xFF : count) << 8);
    }
    return state;
}
