// The main window's layout on every size change: the toolbar across the top, twice the vertical
// dialog base unit high; the view below it and one background row lower, as high as the whole
// client area, so that its lowest rows lie below the main window and are clipped.
#pragma once

#include "platform/win32_types.h"

struct ChildPlacement {
    int x, y, width, height;
};

struct MainLayout {
    ChildPlacement toolbar;
    ChildPlacement view;
};

MainLayout ComputeMainLayout(int clientWidth, int clientHeight, int verticalBaseUnit);

// The size message's client width and height: the two 16-bit halves, each sign-extended.
int ClientWidthOf(LPARAM sizeParameter);
int ClientHeightOf(LPARAM sizeParameter);

// Moves the view, with a running simulation thread suspended meanwhile, then the toolbar.
void LayOutMainWindow(HWND toolbar, int clientWidth, int clientHeight);
