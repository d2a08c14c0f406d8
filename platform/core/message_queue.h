// Input into the interface thread's queue: what the toolkit's input becomes, and the keyboard
// state of the key being handled.
#pragma once

#include "platform/win32_types.h"

// Queues an input message (mouse moves coalesce with a queued move of the same window);
// a key message carries the character it types and the modifier keys held with it.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD character,
                      DWORD modifiers = 0);
// The modifier keys held with the key message last taken from the queue (WM_CHAR made from a
// key press included): the keyboard state that goes with the key being handled now, not with
// keys typed since and still queued.
DWORD ModifiersOfCurrentKey();
