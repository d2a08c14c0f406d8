// Menus built from menu templates: LoadMenuA and DestroyMenu.
#include "platform/core/menu_record.h"
#include "platform/core/resource_tables.h"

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
