// Creating, showing and destroying windows: CreateWindowExA, DestroyWindow, ShowWindow, IsWindow,
// IsWindowVisible and GetParent of platform/window_api.h.
#include "platform/core/backend_widgets.h"
#include "platform/core/focus_capture.h"
#include "platform/core/interface_thread.h"
#include "platform/core/painting.h"
#include "platform/core/timers.h"
#include "platform/core/window_sizing.h"
#include "platform/resources.h"

#include <algorithm>

namespace {

// Used only for a top-level window, and each dimension falls back by itself: a width of
// CW_USEDEFAULT with a height of 300 gives a frame of 800 by 300.
constexpr LONG defaultFrameWidth = 800;
constexpr LONG defaultFrameHeight = 600;

// Depth first, each window ahead of its children, which is the order DestroyWindow then sends
// WM_DESTROY in. The list holds shared pointers, so the records in it outlive their removal from
// the registry. A child handle without a live record is skipped.
void CollectTree(const std::shared_ptr<PlatformWindow>& record,
                 std::vector<std::shared_ptr<PlatformWindow>>& tree) {
    tree.push_back(record);
    for (HWND child : record->children) {
        if (auto childRecord = LookupWindow(child)) {
            CollectTree(childRecord, tree);
        }
    }
}

} // namespace

// The record is filled in and registered before the widgets are made and WM_CREATE is sent, so the
// window procedure can already use the handle while it handles its first message. Null comes back
// for an unknown class, a WS_CHILD window without a live parent, the wrong thread, or a refused
// creation.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
    if (!PlatformStarted() || !IsInterfaceThread()) {
        return nullptr;
    }
    auto windowClass = LookupWindowClass(className);
    if (windowClass == nullptr) {
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    auto parentRecord = LookupWindow(parent);
    if (child && parentRecord == nullptr) {
        return nullptr;
    }
    auto record = std::make_shared<PlatformWindow>();
    record->windowClass = windowClass;
    record->procedure = windowClass->procedure;
    record->controlKind = windowClass->kind;
    record->style = style;
    record->exStyle = exStyle;
    record->parent = child ? parent : nullptr;
    record->text = windowName != nullptr ? windowName : "";
    // These zeroed bytes are what GetWindowLongA and SetWindowLongA reach with an index of 0 or
    // more; a negative count in the class is taken as none.
    record->extraBytes.assign(static_cast<std::size_t>(std::max(windowClass->windowExtra, 0)), 0);
    if (child) {
        // For a child the menu argument is its identifier. `menu` stays null there, so
        // DestroyWindow never takes the number for a menu to destroy.
        record->childId = reinterpret_cast<UINT_PTR>(menu);
        record->border = (style & WS_BORDER) != 0 ? 1 : 0;
        record->x = x == CW_USEDEFAULT ? 0 : x;
        record->y = y == CW_USEDEFAULT ? 0 : y;
        record->width = width == CW_USEDEFAULT ? 0 : std::max(width, 0);
        record->height = height == CW_USEDEFAULT ? 0 : std::max(height, 0);
    } else {
        record->menu = menu;
        record->width = width == CW_USEDEFAULT ? defaultFrameWidth : std::max(width, 0);
        record->height = height == CW_USEDEFAULT ? defaultFrameHeight : std::max(height, 0);
    }
    // The surface must exist before registration: from then on other threads can find the record,
    // and ClientSizeOf locks the surface without a null check. Its real size follows below, once
    // the client area is known.
    record->surface = MakeSurface(0, 0, 0, true);
    RegisterWindowRecord(record);
    if (parentRecord) {
        parentRecord->children.push_back(HandleOf(record.get()));
    }
    // A top-level position goes to the backend as given, CW_USEDEFAULT included, while the record
    // keeps 0, 0.
    CreateNativeWidgets(record, child ? record->x : x, child ? record->y : y);
    LONG clientWidth = 0;
    LONG clientHeight = 0;
    if (child) {
        ClientSizeFromWindowSize(*record, clientWidth, clientHeight);
    } else {
        // The frame's layout decides a top-level client size, so this has to come after the
        // widgets are made.
        LaidOutClientSize(*record, clientWidth, clientHeight);
    }
    ResizeSurface(*record->surface, clientWidth, clientHeight, BackgroundPixelOf(*record));
    InvalidateClientArea(*record, nullptr, true);

    HWND handle = HandleOf(record.get());
    // The members run height before width and y before x. They carry the record's resolved
    // numbers, so a CW_USEDEFAULT width arrives as 800.
    CREATESTRUCTA creation{parameter,
                           instance,
                           menu,
                           record->parent,
                           static_cast<int>(record->height),
                           static_cast<int>(record->width),
                           static_cast<int>(record->y),
                           static_cast<int>(record->x),
                           static_cast<LONG>(style),
                           windowName,
                           className,
                           exStyle};
    // A procedure that answers -1 refuses the window, and the ordinary destruction follows, so it
    // still receives WM_DESTROY.
    if (CallProcedureOf(record, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (LookupWindow(handle) == nullptr) {
        return nullptr; // destroyed during its own creation
    }
    // `visible` is still false at this point whatever the style says; ShowWindow sets it and sends
    // the first WM_SIZE if none has gone out yet.
    if (style & WS_VISIBLE) {
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

// Takes down the window and all it holds in stages: mark, notify, detach, remove. An unknown
// handle gives FALSE; a window already being destroyed gives TRUE and nothing more happens, so a
// nested call from a WM_DESTROY handler does no harm.
BOOL DestroyWindow(HWND window) {
    if (!IsInterfaceThread()) {
        return FALSE;
    }
    auto record = LookupWindow(window);
    if (record == nullptr || record->destroying) {
        return record != nullptr;
    }
    std::vector<std::shared_ptr<PlatformWindow>> tree;
    CollectTree(record, tree);
    // The whole tree is marked before the first procedure runs, because a handler may call
    // DestroyWindow on another member, and that call must return at once.
    for (const auto& member : tree) {
        member->destroying = true;
        ForgetFocusAndCapture(HandleOf(member.get()));
        ForgetTimersOf(HandleOf(member.get()));
    }
    // The records are still registered here, so handlers can look up their own window and its
    // children.
    for (const auto& member : tree) {
        CallProcedureOf(member, WM_DESTROY, 0, 0);
    }
    if (auto parent = LookupWindow(record->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    DestroyNativeWidgets(*record);
    if (record->parent == nullptr && record->menu != nullptr) {
        DestroyMenu(record->menu); // a window's menu goes with it
    }
    // Removal comes last. After it LookupWindow finds none of these handles, though the records
    // live on until `tree` and other holders release them.
    for (const auto& member : tree) {
        RemoveWindowRecord(HandleOf(member.get()));
    }
    return TRUE;
}

// The result is the window's own earlier flag, not whether it was on screen: a child with a hidden
// parent still reports TRUE if it was itself shown.
BOOL ShowWindow(HWND window, int command) {
    auto record = LookupWindow(window);
    if (record == nullptr || !IsInterfaceThread()) {
        return FALSE;
    }
    BOOL wasVisible = record->visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        record->visible = false;
        record->style &= ~WS_VISIBLE;
        HideNativeWidgets(*record);
        return wasVisible;
    }
    record->visible = true;
    record->style |= WS_VISIBLE;
    ShowNativeWidgets(*record, command);
    // The first showing announces the size even if it never changed since creation. A child passes
    // the size its surface already has, so ApplyClientSize only sends WM_SIZE; a top-level window
    // is measured again, now that its frame is shown.
    if (!record->sizeAnnounced) {
        LONG width = 0;
        LONG height = 0;
        if (record->parent == nullptr) {
            LaidOutClientSize(*record, width, height);
        } else {
            ClientSizeOf(*record, width, height);
        }
        ApplyClientSize(record, width, height,
                        command == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED, true);
    }
    return wasVisible;
}

BOOL IsWindow(HWND window) {
    return LookupWindow(window) != nullptr ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    auto record = LookupWindow(window);
    return record != nullptr && IsInterfaceThread() && IsShownOnScreen(*record) ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
    auto record = LookupWindow(window);
    return record != nullptr ? record->parent : nullptr;
}
