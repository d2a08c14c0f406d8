// What the core asks of the backend for the toolkit's widgets behind each window: made hidden,
// placed from the record, shown, hidden and destroyed, and the keyboard and mouse they take.
// Implemented by the backend; interface thread only.
#pragma once

#include "platform/core/window_record.h"

void CreateNativeWidgets(const std::shared_ptr<PlatformWindow>& record, int x, int y);
void PlaceNativeWidgets(PlatformWindow& record);
void ShowNativeWidgets(PlatformWindow& record, int command);
void HideNativeWidgets(PlatformWindow& record);
void DestroyNativeWidgets(PlatformWindow& record);
// A top-level window's client size as its frame lays it out now.
void LaidOutClientSize(PlatformWindow& record, LONG& width, LONG& height);
void GiveNativeFocus(PlatformWindow& record);
// Makes the top-level window the active one, which gets the keyboard (with or without a window
// manager).
void ActivateNativeWindow(PlatformWindow& record);
void GrabNativeMouse(PlatformWindow& record, bool grab);
// Where the window's client area starts on the screen; false for a window without widgets.
bool NativeClientOrigin(const PlatformWindow& record, POINT& origin);
