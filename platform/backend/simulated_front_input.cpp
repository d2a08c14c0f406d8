// Simulated keys for what has no window handle of the program's: access keys of a window's
// menu bar, open drop-down menus, message boxes and file dialogs. They take the toolkit's own way,
// shortcut matching included. The front part of platform/simulated_input.h.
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

// An open drop-down menu or completion list, else the focused control of the modal window in
// front.
QWidget* FrontTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    }
    return nullptr;
}

// The toolkit's key for a typed character: its own code for ASCII (letters in upper case), none
// beyond, where the text alone says what is typed.
int KeyOfCharacter(char32_t character) {
    if (character >= 'a' && character <= 'z') {
        return static_cast<int>(character - 'a' + 'A');
    }
    return character < 0x80 ? static_cast<int>(character) : Qt::Key_unknown;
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
    QWidget* target = FrontTarget();
    if (target == nullptr) {
        return FALSE;
    }
    QString text = character != 0 ? QString(QChar::fromLatin1(character)) : QString();
    TypeInto(target, QtKeyFromVirtual(virtualKey), Qt::NoModifier, text);
    return TRUE;
}

BOOL SimulateTextToFront(LPCSTR text) {
    if (FrontTarget() == nullptr) {
        return FALSE;
    }
    for (char32_t character : QString::fromUtf8(text != nullptr ? text : "").toUcs4()) {
        QWidget* target = FrontTarget();
        if (target == nullptr) {
            break;
        }
        TypeInto(target, KeyOfCharacter(character), Qt::NoModifier,
                 QString::fromUcs4(&character, 1));
    }
    return TRUE;
}
