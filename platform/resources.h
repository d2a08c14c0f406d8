// The program's resources: bitmaps, icons, strings, menus and dialog templates, built into the
// program as plain data tables that it registers at start-up, and the calls that load them.
#pragma once

#include "platform/win32_types.h"

#include <cstdint>

// A resource named by a number instead of a text: the number in the low 16 bits of the pointer.
inline LPCSTR MAKEINTRESOURCEA(WORD identifier) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(identifier));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// The stock cursor of LoadCursorA with no instance.
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);

// The bytes of a bitmap file or an icon file, under its identifier.
struct BinaryResource {
    WORD identifier;
    const BYTE* bytes;
    SIZE_T length;
};

struct StringResource {
    UINT identifier;
    const char* text;
};

// One line of a menu: `depth` 0 is the menu bar, 1 a drop-down menu of the bar, and so on; a
// line followed by deeper lines opens them as its drop-down menu. A text of none is a
// separator. `&` marks the access letter ("&&" is a plain ampersand). Choosing an item posts
// WM_COMMAND with its identifier to the window.
struct MenuItemTemplate {
    int depth;
    const char* text;
    WORD identifier;
};

struct MenuResource {
    WORD identifier;
    const MenuItemTemplate* items;
    SIZE_T count;
};

// A control of a dialog template. Positions and sizes are in dialog units; `className` is
// "BUTTON", "EDIT", "STATIC" or "COMBOBOX"; the identifier 0xFFFF stands for none.
struct DialogControlTemplate {
    const char* className;
    WORD identifier;
    const char* text;
    DWORD style;
    short x;
    short y;
    short width;
    short height;
};

struct DialogTemplate {
    WORD identifier;
    const char* caption;
    DWORD style;
    const char* fontName; // the layer draws every control in its system font
    WORD pointSize;
    short x;
    short y;
    short width;
    short height;
    const DialogControlTemplate* controls;
    SIZE_T controlCount; // in tab order
};

// What a program (or a test) registers: any of the lists may be empty.
struct ResourceTable {
    const BinaryResource* bitmaps = nullptr;
    SIZE_T bitmapCount = 0;
    const BinaryResource* icons = nullptr;
    SIZE_T iconCount = 0;
    const StringResource* strings = nullptr;
    SIZE_T stringCount = 0;
    const MenuResource* menus = nullptr;
    SIZE_T menuCount = 0;
    const DialogTemplate* dialogs = nullptr;
    SIZE_T dialogCount = 0;
};

// Makes the table's resources known; the data must stay valid for the life of the program.
// Tables registered later are searched first, so a later one may replace a resource.
void RegisterResourceTable(const ResourceTable& table);

// The instance is not consulted: the program is the one module that has resources. Names are
// MAKEINTRESOURCEA numbers. Each returns none for an identifier that no table has.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// With no instance and IDC_ARROW: the arrow cursor.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// Copies at most bufferMax - 1 characters of the string and a terminating zero; returns the
// number of characters copied, 0 when there is no such string.
int LoadStringA(HINSTANCE instance, UINT identifier, LPSTR buffer, int bufferMax);
// A new menu built from the template, for one top-level window's menu bar.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
BOOL DestroyMenu(HMENU menu);
// A top-level window's menu, none for a window without one or a child window.
HMENU GetMenu(HWND window);

// How CheckMenuItem and GetMenuState name an item: by its command identifier, looked for in the
// menu and its drop-down menus (separators and drop-down menus themselves are not commands), or
// by its position among the menu's own items, counting from 0.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
// An item's state.
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
// What CheckMenuItem and GetMenuState return for an item that the menu does not have.
constexpr DWORD MENU_ITEM_MISSING = 0xFFFFFFFFu;

// Sets the item's check mark (MF_CHECKED) or clears it (MF_UNCHECKED), shown at once in the menu
// bar of a window that has the menu. Returns the state before, MF_CHECKED or MF_UNCHECKED, or
// MENU_ITEM_MISSING (-1).
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_CHECKED, MF_SEPARATOR and MF_POPUP bits (a drop-down menu's item count in bits 8
// to 15), or MENU_ITEM_MISSING (-1).
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL DestroyIcon(HICON icon);

// The template a dialog is built from, or none.
const DialogTemplate* FindDialogTemplate(LPCSTR name);
