// Simulated keys for what has no window handle of the program's: access keys of a window's
// menu bar, open drop-down menus and message boxes. They take the toolkit's own way, shortcut
// matching included. The front part of platform/simulated_input.h.
#include "platform/backend/key_codes.h"
#include "platform/backend/native_widgets.h"
#include "platform/simulated_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// The toolkit's own entry for a key's shortcut matching (exported for its test library).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace {

void TypeInto(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (!qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1)) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

void SimulateAccessKey(HWND window, char letter) {
    auto record = LookupWindow(window);
    if (record == nullptr || ClientWidgetOf(*record) == nullptr) {
        return;
    }
    QWidget* top = ClientWidgetOf(*record)->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    QWidget* target = top->focusWidget() != nullptr ? top->focusWidget() : ClientWidgetOf(*record);
    char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    TypeInto(target, QtKeyFromVirtual(static_cast<WPARAM>(upper)), Qt::AltModifier,
             QString(QChar::fromLatin1(letter)));
}

BOOL SimulateKeyToFront(WPARAM virtualKey, char character) {
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
        }
    }
    if (target == nullptr) {
        return FALSE;
    }
    QString text = character != 0 ? QString(QChar::fromLatin1(character)) : QString();
    TypeInto(target, QtKeyFromVirtual(virtualKey), Qt::NoModifier, text);
    return TRUE;
}
