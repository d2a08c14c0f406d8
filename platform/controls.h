// The layer's standard controls (combo boxes, edit fields, push buttons, static labels), their
// messages and styles, owner drawing, subclassing by replacing a window procedure, and the
// window texts. Controls belong to the interface thread; other threads reach them through
// SendMessageA.
#pragma once

#include "platform/window_api.h"

// Class names of the standard controls, registered by the layer at start-up.
constexpr const char* COMBOBOX_CLASS = "COMBOBOX";
constexpr const char* EDIT_CLASS = "EDIT";
constexpr const char* BUTTON_CLASS = "BUTTON";
constexpr const char* STATIC_CLASS = "STATIC";

constexpr DWORD WS_GROUP = 0x00020000;

// Combo box styles. The height given at creation includes the dropped-down list.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010; // the parent draws each list item (WM_DRAWITEM)
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;

// Combo box messages.
constexpr UINT CB_ADDSTRING = 0x0143;    // lParam: the text; returns the new item's index
constexpr UINT CB_GETCOUNT = 0x0146;     // returns the number of items
constexpr UINT CB_GETCURSEL = 0x0147;    // returns the selected index, CB_ERR for none
constexpr UINT CB_GETLBTEXT = 0x0148;    // wParam: index, lParam: buffer; returns the length
constexpr UINT CB_GETLBTEXTLEN = 0x0149; // wParam: index; returns the length
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;   // wParam: index, -1 for none (empties the edit field)
constexpr UINT CB_GETITEMDATA = 0x0150; // wParam: index; returns the data, CB_ERR for no item
constexpr UINT CB_SETITEMDATA = 0x0151; // wParam: index, lParam: data
constexpr LRESULT CB_ERR = -1;

// Edit field styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;

// Push button styles and the notification a click brings (high half of WM_COMMAND's wParam).
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr WORD BN_CLICKED = 0;

// Static label styles: the text's alignment in the low two bits; a label breaks its lines between
// words, except SS_LEFTNOWORDWRAP, one line on the left that the label's edge clips.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_TYPEMASK = 0x001F;

// Owner drawing: WM_DRAWITEM's lParam points to this record; wParam is the control identifier.
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID; // the item's index; UINT(-1) for none
    UINT itemAction;
    UINT itemState;
    HWND hwndItem; // the combo box
    HDC hDC;       // draws into the item's pixels only
    RECT rcItem;   // the item's rectangle in that context
    UINT_PTR itemData;
};

// Window data by index. GWL_WNDPROC replaces the window procedure: the new one gets every
// message, and hands what it does not consume to the old one with CallWindowProcA. Values are
// pointer-sized, since a procedure is a pointer.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_USERDATA = -21;
// Returns the previous value, 0 on failure.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongA(HWND window, int index);

// The child window that contains the point of the window's client area (the window itself
// when no child does, none when the point is outside). For a combo box with an edit field,
// the edit field contains every point of the box.
HWND ChildWindowFromPoint(HWND parent, POINT point);

// Texts of windows and controls (a combo box's text is its edit field's).
BOOL SetWindowTextA(HWND window, LPCSTR text);
// Copies at most limit - 1 characters and a terminating zero; returns the number copied.
int GetWindowTextA(HWND window, LPSTR buffer, int limit);
