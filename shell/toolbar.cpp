/*
 * Builds the toolbar's four combo boxes, gives them keyboard handling of their own and copies
 * their selections into SimulationSettings. The keyboard focus sits in a box's edit field, so
 * ToolbarFieldProc catches Tab, Enter and Esc there and sends the toolbar a private message, which
 * ToolbarWndProc turns into a focus move, a reading of the choices or a cleared box. Each item
 * carries its choice's code as item data, and that code, not the text or the index, is what the
 * readers store. WireToolbarReaders must run after WM_CREATE has filled ToolbarState, since it
 * copies a box handle.
 */
#include "shell/toolbar.h"

#include "display/display_windows.h"
#include "display/sprite_catalogue.h"
#include "display/sprite_drawing.h"
#include "display/toolbar_choices.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/resources.h"
#include "shell/readout.h"

ToolbarStateRecord ToolbarState{};

namespace {

// String-table texts while the boxes are filled, and an item's text while it is drawn.
char ItemTextBuffer[256];

struct BoxLayout {
    int x, y, width, height;
    DWORD extraStyle;
};

// In creation order; dialog units, the height including the dropped-down list.
const BoxLayout BoxLayouts[4] = {
    {6, 2, 50, 80, CBS_OWNERDRAWFIXED},
    {62, 2, 50, 40, 0},
    {124, 2, 60, 30, 0},
    {190, 2, 60, 30, 0},
};

const ChoiceItem MassItems[] = {
    {MASS_LIGHT, MASS_LIGHT}, {MASS_MEDIUM, MASS_MEDIUM}, {MASS_HEAVY, MASS_HEAVY}};
const ChoiceItem PlacementItems[] = {{PLACEMENT_POINT, PLACEMENT_POINT},
                                     {PLACEMENT_VECTOR, PLACEMENT_VECTOR}};
const ChoiceItem DrawModeItems[] = {{DRAW_ANIMATE, DRAW_ANIMATE}, {DRAW_TRAIL, DRAW_TRAIL}};

// Each item's text is the string entry of its name, its data the choice's code.
void FillBox(HWND box, const ChoiceItem* items, int count) {
    for (int k = 0; k < count; ++k) {
        LoadStringA(nullptr, static_cast<UINT>(items[k].stringId), ItemTextBuffer,
                    sizeof ItemTextBuffer);
        // The box returns the index at which it put the string, and the code is attached to that
        // index, so text and code stay paired.
        LRESULT index =
            SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemTextBuffer));
        SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(index), items[k].code);
    }
    // The first item is selected, so each box starts with a choice; for the mass box that is
    // MASS_LIGHT.
    SendMessageA(box, CB_SETCURSEL, 0, 0);
}

void CreateBoxes(HWND toolbar) {
    LONG baseUnits = GetDialogBaseUnits();
    int horizontal = LOWORD(static_cast<DWORD>(baseUnits));
    int vertical = HIWORD(static_cast<DWORD>(baseUnits));
    HWND* boxes[4] = {&ToolbarState.SpriteBox, &ToolbarState.MassBox, &ToolbarState.PlacementBox,
                      &ToolbarState.DrawModeBox};
    HWND* fields[4] = {&ToolbarState.SpriteField, &ToolbarState.MassField,
                       &ToolbarState.PlacementField, &ToolbarState.DrawModeField};
    for (int k = 0; k < 4; ++k) {
        // Dialog units become pixels by a quarter of the base width and an eighth of the base
        // height. With base units of 8 by 16, the second box's x of 62 becomes 62 * 8 / 4 = 124
        // and its y of 2 becomes 2 * 16 / 8 = 4.
        const BoxLayout& b = BoxLayouts[k];
        *boxes[k] =
            CreateWindowExA(0, COMBOBOX_CLASS, nullptr,
                            WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_HASSTRINGS | b.extraStyle,
                            b.x * horizontal / 4, b.y * vertical / 8, b.width * horizontal / 4,
                            b.height * vertical / 8, toolbar, nullptr, nullptr, nullptr);
    }
    // The point (1, 1) of a box's client area lies in its edit child, the window that receives the
    // keys typed into the box.
    for (int k = 0; k < 4; ++k) {
        *fields[k] = ChildWindowFromPoint(*boxes[k], POINT{1, 1});
    }
    for (int k = 0; k < 4; ++k) {
        LONG_PTR previous =
            SetWindowLongA(*fields[k], GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolbarFieldProc));
        // The four fields are edit controls of the same class, so the procedure replaced on the
        // first one serves them all.
        if (k == 0) {
            ToolbarState.PreviousFieldProc = reinterpret_cast<WNDPROC>(previous);
        }
    }
    FillBox(ToolbarState.SpriteBox, SPRITE_CHOICES, SPRITE_CHOICE_COUNT);
    FillBox(ToolbarState.MassBox, MassItems, 3);
    FillBox(ToolbarState.PlacementBox, PlacementItems, 2);
    FillBox(ToolbarState.DrawModeBox, DrawModeItems, 2);
}

void DrawSpriteItem(const DRAWITEMSTRUCT& item) {
    // An item number of -1 means that the box has no item to draw, so there is no code to look up.
    if (item.itemID == static_cast<UINT>(-1)) {
        return;
    }
    SpriteEntry sprite = LookupSprite(static_cast<int>(item.itemData));
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    COLORREF oldText =
        SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    COLORREF oldBack = SetBkColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    TEXTMETRICA metrics{};
    GetTextMetricsA(item.hDC, &metrics);
    // Centres the text: an item from 0 to 20 with text 16 high gives y = 2.
    int y = (item.rcItem.top + item.rcItem.bottom - metrics.tmHeight) / 2;
    int unit = LOWORD(static_cast<DWORD>(GetDialogBaseUnits())) / 4;
    LRESULT length = SendMessageA(item.hwndItem, CB_GETLBTEXT, item.itemID,
                                  reinterpret_cast<LPARAM>(ItemTextBuffer));
    // CB_GETLBTEXT returns CB_ERR, a negative number, on failure; that becomes a length of 0, so
    // the background is still painted.
    UINT count = length > 0 ? static_cast<UINT>(length) : 0;
    // ETO_OPAQUE fills the whole item with the background colour, so the sprite has to be drawn
    // after the text. The text starts three units in plus the sprite's width: with a unit of 2 and
    // a sprite 16 wide, at 22.
    ExtTextOutA(item.hDC, 3 * unit + sprite.bitmapInfo.bmWidth, y, ETO_OPAQUE | ETO_CLIPPED,
                &item.rcItem, ItemTextBuffer, count, nullptr);
    SetTextColor(item.hDC, oldText);
    SetBkColor(item.hDC, oldBack);
    DrawSpriteTransparent(item.hDC, unit, item.rcItem.top + 1, sprite.image, sprite.mask,
                          sprite.bitmapInfo);
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(item.hDC, &item.rcItem);
    }
}

// The focus is compared with the edit fields but given to the boxes, because a combo box passes
// the focus on to its edit field. From the draw-mode field, or from anywhere else, it goes round
// to the sprite box.
void FocusNextBox() {
    HWND focus = GetFocus();
    if (focus == ToolbarState.SpriteField) {
        SetFocus(ToolbarState.MassBox);
    } else if (focus == ToolbarState.MassField) {
        SetFocus(ToolbarState.PlacementBox);
    } else if (focus == ToolbarState.PlacementField) {
        SetFocus(ToolbarState.DrawModeBox);
    } else {
        SetFocus(ToolbarState.SpriteBox);
    }
}

void ClearFocusedBox() {
    HWND focus = GetFocus();
    HWND box = ToolbarState.DrawModeBox;
    if (focus == ToolbarState.SpriteField) {
        box = ToolbarState.SpriteBox;
    } else if (focus == ToolbarState.MassField) {
        box = ToolbarState.MassBox;
    } else if (focus == ToolbarState.PlacementField) {
        box = ToolbarState.PlacementBox;
    }
    // Selecting -1 removes the selection and empties the edit field; the next ReadBox of that box
    // then yields its fallback.
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetFocus(MainWindowHandle);
}

// The selected item's data, or the fallback when the box has no selection.
int ReadBox(HWND box, SharedInt& field, int fallback) {
    LRESULT selection = SendMessageA(box, CB_GETCURSEL, 0, 0);
    int code = fallback;
    // The fallback is stored as well as returned, so an earlier choice does not linger in the
    // settings. After Esc in the mass box, ReadMassClass stores and returns MASS_LIGHT.
    if (selection != CB_ERR) {
        code =
            static_cast<int>(SendMessageA(box, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0));
    }
    field = code;
    return code;
}

bool IsToolbarKey(WPARAM key) {
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
}

} // namespace

int ReadPlacementMode() {
    return ReadBox(ToolbarState.PlacementBox, SimulationSettings.PlacementMode, PLACEMENT_POINT);
}

int ReadMassClass() {
    return ReadBox(ToolbarState.MassBox, SimulationSettings.MassClass, MASS_LIGHT);
}

int ReadSpriteCode() {
    return ReadBox(ToolbarState.SpriteBox, SimulationSettings.SpriteCode, SPRITE_RED);
}

void WireToolbarReaders() {
    ToolbarReaders = {ReadPlacementMode, ReadMassClass, ReadSpriteCode};
    // The draw mode has no reader here: the view gets the box itself and can query it.
    DrawModeBoxHandle = ToolbarState.DrawModeBox;
}

LRESULT ToolbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Stored before the boxes are made, because ToolbarFieldProc sends its messages to this
        // handle.
        ToolbarState.Toolbar = window;
        CreateBoxes(window);
        CreateReadout(window);
        return 0;
    case WM_SETFOCUS:
        SetFocus(ToolbarState.SpriteBox);
        return 0;
    case WM_SIZE:
        PlaceReadout(LOWORD(static_cast<std::uintptr_t>(lParam)),
                     HIWORD(static_cast<std::uintptr_t>(lParam)));
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == READOUT_TIMER) {
            UpdateReadout();
        }
        return 0;
    case WM_DRAWITEM:
        DrawSpriteItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case TOOLBAR_NEXT:
        FocusNextBox();
        return 0;
    case TOOLBAR_CLEAR:
        ClearFocusedBox();
        return 0;
    case TOOLBAR_APPLY:
        // Called for what they store in SimulationSettings; the returned codes are not needed
        // here.
        ReadPlacementMode();
        ReadMassClass();
        ReadSpriteCode();
        SetFocus(MainWindowHandle);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT ToolbarFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND toolbar = ToolbarState.Toolbar;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            SendMessageA(toolbar, TOOLBAR_NEXT, 0, 0);
            return 0;
        }
        if (wParam == VK_RETURN) {
            SendMessageA(toolbar, TOOLBAR_APPLY, 0, 0);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            SendMessageA(toolbar, TOOLBAR_CLEAR, 0, 0);
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_CHAR:
        // The characters of Tab, Enter and Esc have the same codes as their virtual keys (9, 13
        // and 27), so one test serves both messages. Swallowing them keeps the edit field from
        // beeping at keys already handled on WM_KEYDOWN.
        if (IsToolbarKey(wParam)) {
            return 0;
        }
        break;
    default:
        break;
    }
    // Everything else goes to the edit control's own procedure; without this call the fields could
    // neither paint nor take text.
    return CallWindowProcA(ToolbarState.PreviousFieldProc, window, message, wParam, lParam);
}
