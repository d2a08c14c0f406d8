// The window and class registries, class registration (RegisterClassA of platform/window_api.h)
// and the ways from a record to its relatives.
#include "platform/core/window_record.h"

#include "platform/core/gdi_objects.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <unordered_map>

namespace {

// Guards the handle map alone, which other threads search through LookupWindow. The creation order
// has no lock and stays with the interface thread.
std::mutex windowTableLock;
std::unordered_map<HWND, std::shared_ptr<PlatformWindow>>& WindowTable() {
    static std::unordered_map<HWND, std::shared_ptr<PlatformWindow>> table;
    return table;
}
// Interface thread only.
std::vector<std::shared_ptr<PlatformWindow>>& CreationOrder() {
    static std::vector<std::shared_ptr<PlatformWindow>> order;
    return order;
}

// Guards the class list, which grows in order of registration; RegisterControlClass derives the
// atom from its length.
std::mutex classTableLock;
std::vector<std::shared_ptr<const WindowClassRecord>>& ClassTable() {
    static std::vector<std::shared_ptr<const WindowClassRecord>> table;
    return table;
}

// The lengths must match first, because strncasecmp looks at the first a.size() characters only
// and would otherwise let "Edit" match "EditBox".
bool SameClassName(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

} // namespace

// The shared pointer is copied while the lock is held, so the caller's record stays valid even if
// the window is removed right afterwards.
std::shared_ptr<PlatformWindow> LookupWindow(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(windowTableLock);
    auto found = WindowTable().find(window);
    return found == WindowTable().end() ? nullptr : found->second;
}

// Climbs parent by parent; if an ancestor is no longer registered, the result is none rather than
// the last record reached.
std::shared_ptr<PlatformWindow> TopLevelOf(HWND window) {
    auto record = LookupWindow(window);
    while (record != nullptr && record->parent != nullptr) {
        record = LookupWindow(record->parent);
    }
    return record;
}

// Looks at direct children only and returns the first of kind Edit.
HWND EditFieldOf(const PlatformWindow& combo) {
    for (HWND child : combo.children) {
        auto record = LookupWindow(child);
        if (record != nullptr && record->controlKind == ControlKind::Edit) {
            return child;
        }
    }
    return nullptr;
}

// Both containers hold a shared pointer to the record, so RemoveWindowRecord must clear both
// before it can be freed.
void RegisterWindowRecord(const std::shared_ptr<PlatformWindow>& record) {
    {
        std::lock_guard<std::mutex> guard(windowTableLock);
        WindowTable().emplace(HandleOf(record.get()), record);
    }
    CreationOrder().push_back(record);
}

// Drops the registry's two references. A handle is the record's address, hence the direct
// comparison with the pointer below.
void RemoveWindowRecord(HWND window) {
    {
        std::lock_guard<std::mutex> guard(windowTableLock);
        WindowTable().erase(window);
    }
    auto& order = CreationOrder();
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](const auto& record) { return record.get() == window; }),
                order.end());
}

// Returns a copy, so a caller can go on iterating while the procedures it calls create or destroy
// windows.
std::vector<std::shared_ptr<PlatformWindow>> WindowsInCreationOrder() {
    return CreationOrder();
}

std::shared_ptr<const WindowClassRecord> LookupWindowClass(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(classTableLock);
    for (const auto& record : ClassTable()) {
        if (SameClassName(record->name, name)) {
            return record;
        }
    }
    return nullptr;
}

// The surface holds the client size, not the record's width and height, which include the border
// or frame. The shared lock lets several threads read at once.
void ClientSizeOf(const PlatformWindow& record, LONG& width, LONG& height) {
    std::shared_lock<std::shared_mutex> held(record.surface->lock);
    width = record.surface->width;
    height = record.surface->height;
}

// Recurses up the parents, and one hidden ancestor is enough for false. A parent without a live
// record no longer counts, which leaves the window's own flag to decide.
bool IsShownOnScreen(const PlatformWindow& record) {
    if (!record.visible) {
        return false;
    }
    auto parent = LookupWindow(record.parent);
    return parent == nullptr || IsShownOnScreen(*parent);
}

// The kind is checked before the cast, since the header alone does not say that the object is a
// brush. Without a class brush the pixel is 0.
DWORD BackgroundPixelOf(const PlatformWindow& record) {
    GdiObjectHeader* header = LookupGdiObject(record.windowClass->background);
    if (header == nullptr || header->kind != GdiKind::Brush) {
        return 0;
    }
    return reinterpret_cast<PlatformBrush*>(header)->pixel;
}

LRESULT CallProcedureOf(const std::shared_ptr<PlatformWindow>& record, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    // The parameter is a reference, perhaps to a pointer that the procedure causes to be dropped
    // by destroying the window; this copy keeps the record until the call returns.
    std::shared_ptr<PlatformWindow> keepAlive = record;
    WNDPROC procedure = record->procedure;
    if (procedure == nullptr) {
        return DefWindowProcA(HandleOf(record.get()), message, wParam, lParam);
    }
    return procedure(HandleOf(record.get()), message, wParam, lParam);
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    return windowClass != nullptr ? RegisterControlClass(*windowClass, ControlKind::None) : 0;
}

// Fails with 0 for a missing or empty name, a missing procedure, or a name already taken in any
// letter case.
ATOM RegisterControlClass(const WNDCLASSA& windowClassRecord, ControlKind kind) {
    const WNDCLASSA* windowClass = &windowClassRecord;
    if (windowClass->lpszClassName == nullptr || windowClass->lpszClassName[0] == '\0' ||
        windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    // Held across both the search and the insertion, so two threads cannot register the same name
    // between them.
    std::lock_guard<std::mutex> guard(classTableLock);
    for (const auto& record : ClassTable()) {
        if (SameClassName(record->name, windowClass->lpszClassName)) {
            return 0;
        }
    }
    auto record = std::make_shared<WindowClassRecord>();
    record->name = windowClass->lpszClassName;
    record->kind = kind;
    record->style = windowClass->style;
    record->procedure = windowClass->lpfnWndProc;
    record->icon = windowClass->hIcon;
    record->cursor = windowClass->hCursor;
    record->background = windowClass->hbrBackground;
    record->classExtra = windowClass->cbClsExtra;
    record->windowExtra = windowClass->cbWndExtra;
    ClassTable().push_back(record);
    // The size is taken after the insertion: the first class gets 0xC001, the second 0xC002. This
    // stays unique as long as no class is removed from the table.
    return static_cast<ATOM>(0xC000 + ClassTable().size());
}
