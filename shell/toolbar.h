// The toolbar: four drop-down boxes holding the choices of sprite, mass class, placement mode and
// draw mode, with Tab, Enter and Esc of their own, and the readers that copy the choices into
// SimulationSettings when they are needed.
#pragma once

#include "platform/window_messages.h"

inline constexpr char TOOLBAR_CLASS[] = "ToolbarDuz32uzClass";

// Private messages sent by the boxes' edit fields to the toolbar.
constexpr UINT TOOLBAR_NEXT = WM_USER;      // Tab: the focus to the next box
constexpr UINT TOOLBAR_CLEAR = WM_USER + 1; // Esc: clear the focused box, focus to the main window
constexpr UINT TOOLBAR_APPLY = WM_USER + 2; // Enter: read the choices, focus to the main window

struct ToolbarStateRecord {
    HWND Toolbar;
    HWND SpriteBox;
    HWND MassBox;
    HWND PlacementBox;
    HWND DrawModeBox;
    HWND SpriteField; // each box's edit field
    HWND MassField;
    HWND PlacementField;
    HWND DrawModeField;
    WNDPROC PreviousFieldProc; // the edit fields' procedure before ToolbarFieldProc
};
extern ToolbarStateRecord ToolbarState;

LRESULT ToolbarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolbarFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Each reads its box, stores the code in SimulationSettings and returns it; a box without a
// selection gives 12, 9 and 1.
int ReadPlacementMode();
int ReadMassClass();
int ReadSpriteCode();

// Hands the view the three readers and the draw-mode box, once the toolbar exists.
void WireToolbarReaders();
