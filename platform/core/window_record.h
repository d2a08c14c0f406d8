// The layer's record of a window and its class, and the registry that maps handles to them.
// Records are changed by the interface thread only; other threads reach a window through the
// registry and touch nothing of it but its surface, which is fixed at creation.
#pragma once

#include "platform/core/pixel_surface.h"
#include "platform/window_api.h"

#include <memory>
#include <string>
#include <vector>

// The toolkit's widgets behind a window: the backend's own record, opaque to the core.
struct NativeWidgets;

// What a window is beyond its class: the program's own windows are plain; the controls and
// dialogs that the layer provides say their kind here.
enum class ControlKind { None, ComboBox, Edit, Button, Static, Dialog };

struct WindowClassRecord {
    std::string name;
    ControlKind kind = ControlKind::None; // the layer's own classes: which control
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
};

struct PlatformWindow {
    std::shared_ptr<const WindowClassRecord> windowClass;
    WNDPROC procedure = nullptr; // the class's, until replaced
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    std::vector<HWND> children; // in creation order
    UINT_PTR childId = 0;       // the menu argument of a child window
    HMENU menu = nullptr;       // a top-level window's menu
    std::string text;
    ControlKind controlKind = ControlKind::None;
    LONG_PTR userData = 0;
    std::vector<BYTE> extraBytes;

    // Geometry: the window's rectangle in its parent's client coordinates (a top-level
    // window: its frame's size at the origin), and the border width.
    LONG x = 0;
    LONG y = 0;
    LONG width = 0;
    LONG height = 0;
    LONG border = 0;

    bool visible = false;       // its own WS_VISIBLE; shown only when its ancestors are too
    bool sizeAnnounced = false; // the first WM_SIZE has been sent
    bool destroying = false;

    RECT invalid{0, 0, 0, 0}; // what the next WM_PAINT paints
    bool eraseInvalid = false;

    // The client area's pixels, made at creation and never replaced (resized in place).
    std::shared_ptr<PixelSurface> surface;

    // The toolkit's widgets, made, used and let go by the backend alone (none until then).
    std::shared_ptr<NativeWidgets> native;
};

// A live window's record, or none; any thread.
std::shared_ptr<PlatformWindow> LookupWindow(HWND window);
// The record of the top-level window that holds the window (itself if it is one), or none.
std::shared_ptr<PlatformWindow> TopLevelOf(HWND window);
// A combo box's edit field window, or none.
HWND EditFieldOf(const PlatformWindow& combo);
// The record's handle.
inline HWND HandleOf(PlatformWindow* record) {
    return record;
}
void RegisterWindowRecord(const std::shared_ptr<PlatformWindow>& record);
void RemoveWindowRecord(HWND window);
// Every live window in creation order, for the interface thread's searches.
std::vector<std::shared_ptr<PlatformWindow>> WindowsInCreationOrder();

std::shared_ptr<const WindowClassRecord> LookupWindowClass(const char* name);
// Registers one of the layer's own control classes.
ATOM RegisterControlClass(const WNDCLASSA& windowClass, ControlKind kind);

// Client width and height, read from the surface (any thread).
void ClientSizeOf(const PlatformWindow& record, LONG& width, LONG& height);
// Visible and every ancestor visible.
bool IsShownOnScreen(const PlatformWindow& record);
// The colour the class brush paints, for pixels that appear before the first paint.
DWORD BackgroundPixelOf(const PlatformWindow& record);

// Calls the window's procedure, keeping the record alive across the call.
LRESULT CallProcedureOf(const std::shared_ptr<PlatformWindow>& record, UINT message, WPARAM wParam,
                        LPARAM lParam);
