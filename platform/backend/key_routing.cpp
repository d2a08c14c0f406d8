// The toolkit's key events as key messages, and the edit fields' side of routing keys through
// their window procedure.
#include "platform/backend/key_routing.h"

#include "platform/backend/key_codes.h"
#include "platform/core/message_queue.h"
#include "platform/window_messages.h"

#include <QApplication>
#include <QWidget>

// Posts the toolkit's key events as key messages and keeps a replayed key from being posted a
// second time. TakeKey posts a key meant for an edit field and accepts the event, so the widget
// does not act on it yet. ReplayKey sends a key to the widget with the replaying flag raised, and
// TakeKey then declines it, which leaves the key to the widget's own handling.
void PostKeyAsMessage(HWND window, const QKeyEvent& key) {
    bool down = key.type() == QEvent::KeyPress;
    DWORD character = 0;
    if (down) {
        if (key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Tab) {
            character = '\t';
        } else if (!key.text().isEmpty() && key.text().at(0).unicode() < 256) {
            character = key.text().at(0).unicode();
        }
    }
    // The low word is a repeat count of 1 and bits 16 to 23 hold the scan code: 0x1E gives
    // 0x001E0001.
    LPARAM flags = 1 | (static_cast<LPARAM>(key.nativeScanCode() & 0xFF) << 16);
    if (!down) {
        // A release sets bits 30 and 31, the key was down and is now going up; an auto-repeated
        // press sets bit 30 alone.
        flags |= static_cast<LPARAM>(3) << 30;
    } else if (key.isAutoRepeat()) {
        flags |= static_cast<LPARAM>(1) << 30;
    }
    PostInputMessage(window, down ? WM_KEYDOWN : WM_KEYUP, VirtualKeyFromQt(key.key()), flags,
                     character, static_cast<DWORD>(key.modifiers().toInt()));
}

namespace {

bool replaying = false; // interface thread only

} // namespace

void ReplayKey(QWidget* target, QKeyEvent& key) {
    replaying = true;
    // sendEvent returns only after delivery, so the flag covers the whole trip, parents included.
    QApplication::sendEvent(target, &key);
    replaying = false;
}

bool ReplayingKey() {
    return replaying;
}

bool KeyRouting::TakeKey(HWND edit, QEvent* event) {
    bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!isKey || replaying || edit == nullptr) {
        return false;
    }
    PostKeyAsMessage(edit, *static_cast<QKeyEvent*>(event));
    event->accept();
    return true;
}
