// Where the controls lay out their texts, for checks that every text fits its control.
#pragma once

#include "platform/win32_types.h"

// The rectangle in which the control lays out its text, in its client coordinates: a label's
// or a push button's contents, an edit field's text area (a combo box's: its edit field's).
// FALSE for a window that is no such control.
BOOL GetControlTextRect(HWND control, RECT* area);
// A combo box's list as it opens: the rectangle of its first item and the part of it that an
// item's text gets (the same for an owner-drawn list, whose owner draws the whole item). FALSE
// for a box without items.
BOOL GetComboListItemRects(HWND combo, RECT* item, RECT* text);
