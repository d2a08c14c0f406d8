// Keys typed into an edit field travel as messages through its window procedure, which hands
// what it lets through back to the toolkit's widget; this is the widget's side of that trip.
#pragma once

#include "platform/win32_types.h"

#include <QEvent>
#include <QKeyEvent>

// Posts the toolkit's key event as WM_KEYDOWN or WM_KEYUP to the window, with the character
// it types for TranslateMessage.
void PostKeyAsMessage(HWND window, const QKeyEvent& key);

struct KeyRouting {
    virtual ~KeyRouting() = default;

    // Set while a key that the procedure let through is handed back to the widget.
    bool replaying = false;
    Qt::KeyboardModifiers lastModifiers;

    // A key event not handed back becomes WM_KEYDOWN or WM_KEYUP (the typed character for
    // TranslateMessage) posted to the edit field; true when it was taken so.
    bool TakeKey(HWND edit, QEvent* event);
};
