// A top-level window's menu bar in the toolkit, built from the window's menu.
#pragma once

#include "platform/win32_types.h"

class QMenuBar;
class QWidget;

// The menu bar of a top-level window, built from its menu; choosing an item posts WM_COMMAND.
QMenuBar* CreateNativeMenuBar(HWND window, HMENU menu, QWidget* frame);
