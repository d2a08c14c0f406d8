// The dialogs' own window class, registered with the standard controls, and its procedure,
// which hands each message to the dialog procedure of the open dialog first.
#pragma once

#include "platform/window_messages.h"

// The dialogs' class name, for the dialog windows that DialogBoxParamA makes.
constexpr const char* DIALOG_CLASS = "DIALOG";

LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
