// Window classes and windows: creation, geometry, painting, focus and mouse capture.
// Windows belong to the interface thread, the one that started the platform: only it creates,
// moves and destroys them. GetClientRect, GetDC (gdi.h), PostMessageA and SendMessageA
// (message_loop.h), InvalidateRect and SetFocus may be called from any thread.
#pragma once

#include "platform/window_messages.h"

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Position or size left to the layer: a top-level window of the default size.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using ATOM = WORD;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// What WM_CREATE's second parameter points to.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// A class name may be registered once; 0 when the name is taken or the record is incomplete.
ATOM RegisterClassA(const WNDCLASSA* windowClass);

// Creates a window of a registered class. Top-level windows get a frame of their own; child
// windows sit at (x, y) of their parent's client area and are clipped by it. WM_CREATE is sent
// during creation, and a result of -1 destroys the window again and returns none. A child made
// with WS_VISIBLE, like a top-level window on its first ShowWindow, then gets WM_SIZE.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter);
// Sends WM_DESTROY to the window and then to its children, and frees them.
BOOL DestroyWindow(HWND window);
// Whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
// Sends WM_PAINT at once if the window has an invalid area.
BOOL UpdateWindow(HWND window);
// Width and height include the border; a change of client size sends WM_SIZE, and with
// CS_HREDRAW or CS_VREDRAW invalidates the whole client area.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
HWND GetParent(HWND window);

// The default handling: WM_CLOSE destroys the window, WM_PAINT validates, WM_ERASEBKGND fills
// with the class brush, WM_MOUSEWHEEL goes to the parent (its answer returned); everything else
// returns 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Left and top are 0; right and bottom are the client width and height.
BOOL GetClientRect(HWND window, RECT* rect);
// Converts `count` points from the client coordinates of `from` to those of `to`, and returns
// the shift (x in the low 16 bits, y in the high 16 bits). Both must be windows of one top-level
// window; otherwise the points stay as they are and the result is 0. Interface thread.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// Converts a point between the window's client coordinates and the screen's, where the
// toolkit places the window now; FALSE, the point unchanged, for a window without widgets.
// Interface thread.
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);

// Adds the rectangle (all of the client area when none) to the area that the next WM_PAINT
// paints; `erase` has BeginPaint fill it with the class brush first.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// A context clipped to the invalid area, after erasing it when asked; the area is then valid.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Sends WM_KILLFOCUS to the window losing the focus and WM_SETFOCUS to the one gaining it;
// returns the window that had it. From another thread the change is made asynchronously by
// the interface thread, and the window that had the focus then is returned.
HWND SetFocus(HWND window);
HWND GetFocus();
// Mouse messages go to the capturing window wherever the pointer is, in its client coordinates.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Horizontal base unit (average character width of the system font) in the low 16 bits,
// vertical (its height) in the high 16 bits.
LONG GetDialogBaseUnits();

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
COLORREF GetSysColor(int index);
