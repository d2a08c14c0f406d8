// Keys typed into an edit field travel as messages through its window procedure, which hands
// what it lets through back to the toolkit's widget; this is the widget's side of that trip.
#pragma once

#include "platform/win32_types.h"

#include <QEvent>
#include <QKeyEvent>

class QWidget;

// Posts the toolkit's key event as WM_KEYDOWN or WM_KEYUP to the window, with the character
// it types for TranslateMessage.
void PostKeyAsMessage(HWND window, const QKeyEvent& key);

// Hands a key that the edit field's procedure let through back to the field's widget. What
// the widget leaves alone goes on to its parents' widgets as the toolkit does it (a dialog's
// Enter and Esc), but never becomes a key message again.
void ReplayKey(QWidget* target, QKeyEvent& key);
// True while ReplayKey delivers a key.
bool ReplayingKey();

struct KeyRouting {
    virtual ~KeyRouting() = default;

    // A key event not handed back becomes WM_KEYDOWN or WM_KEYUP (the typed character for
    // TranslateMessage) posted to the edit field; true when it was taken so.
    bool TakeKey(HWND edit, QEvent* event);
};
