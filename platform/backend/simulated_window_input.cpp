// Simulated input into a window's widgets, the way the toolkit delivers the user's: mouse and
// keys, resizing and closing. The window part of platform/simulated_input.h.
#include "platform/simulated_input.h"

#include "platform/backend/key_codes.h"
#include "platform/backend/native_widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// The widget that takes a window's input: the client widget, or a control's own widget.
QWidget* ClientOf(HWND window) {
    // An unknown handle and a window whose widgets are not made yet both come back as null, which
    // the callers below take as nothing to do.
    auto record = LookupWindow(window);
    return record != nullptr ? ClientWidgetOf(*record) : nullptr;
}

// The buttons and modifier keys that the MK_* bits of a mouse message say are held.
Qt::MouseButtons ButtonsOf(WPARAM keyState) {
    Qt::MouseButtons buttons;
    // With MK_LBUTTON and MK_SHIFT both set, this gives the left button and ModifiersOf gives
    // Shift; each function ignores the other's bits.
    buttons.setFlag(Qt::LeftButton, (keyState & MK_LBUTTON) != 0);
    buttons.setFlag(Qt::RightButton, (keyState & MK_RBUTTON) != 0);
    buttons.setFlag(Qt::MiddleButton, (keyState & MK_MBUTTON) != 0);
    return buttons;
}

Qt::KeyboardModifiers ModifiersOf(WPARAM keyState) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (keyState & MK_SHIFT) != 0);
    modifiers.setFlag(Qt::ControlModifier, (keyState & MK_CONTROL) != 0);
    return modifiers;
}

} // namespace

// A message other than the six button presses and releases goes out as a mouse move with no
// button. The position is in the client widget's own coordinates.
void SimulateMouseInput(HWND window, UINT message, int x, int y, WPARAM keyState) {
    QWidget* client = ClientOf(window);
    if (client == nullptr) {
        return;
    }
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        type = QEvent::MouseButtonPress;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        type = QEvent::MouseButtonRelease;
        break;
    default:
        break;
    }
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        button = Qt::LeftButton;
    } else if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) {
        button = Qt::RightButton;
    } else if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP) {
        button = Qt::MiddleButton;
    }
    // The held buttons come from keyState alone, not from the message. The toolkit counts a button
    // as held during its press and no longer during its release, so the caller has to pass
    // MK_LBUTTON with WM_LBUTTONDOWN and leave it out with WM_LBUTTONUP.
    Qt::MouseButtons buttons = ButtonsOf(keyState);
    Qt::KeyboardModifiers modifiers = ModifiersOf(keyState);
    QPointF local(x, y);
    QMouseEvent event(type, local, client->mapToGlobal(local), button, buttons, modifiers);
    // The event is handled before sendEvent returns, so it can live on the stack and its effects
    // are there for the caller to see.
    QApplication::sendEvent(client, &event);
}

// Here x and y are client coordinates, unlike those of a real WM_MOUSEWHEEL, which are screen
// coordinates. The delta is passed on unscaled as the vertical angle, since both systems count 120
// for one notch.
void SimulateMouseWheel(HWND window, int x, int y, int delta, WPARAM keyState) {
    QWidget* client = ClientOf(window);
    if (client == nullptr) {
        return;
    }
    Qt::MouseButtons buttons = ButtonsOf(keyState);
    Qt::KeyboardModifiers modifiers = ModifiersOf(keyState);
    QPointF local(x, y);
    QWheelEvent event(local, client->mapToGlobal(local), QPoint(), QPoint(0, delta), buttons,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &event);
}

// Any message but WM_KEYUP counts as a press. The event goes straight to the client widget,
// without the shortcut matching that TypeInto does first for the front window.
void SimulateKeyInput(HWND window, UINT message, WPARAM virtualKey, char character, bool shift,
                      bool control) {
    QWidget* client = ClientOf(window);
    if (client == nullptr) {
        return;
    }
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shift);
    modifiers.setFlag(Qt::ControlModifier, control);
    int key = QtKeyFromVirtual(virtualKey);
    if (key == Qt::Key_Tab && shift) {
        key = Qt::Key_Backtab; // as the toolkit reports Shift+Tab
    }
    // A zero character means a key that types nothing, such as an arrow key, and leaves the
    // event's text empty.
    QString text = character != 0 ? QString(QChar::fromLatin1(character)) : QString();
    QKeyEvent event(message == WM_KEYUP ? QEvent::KeyRelease : QEvent::KeyPress, key, modifiers,
                    text);
    QApplication::sendEvent(client, &event);
}

// Only a window without a parent is resized; for a child window the call does nothing.
void SimulateUserResize(HWND window, int width, int height) {
    auto record = LookupWindow(window);
    if (record != nullptr && record->parent == nullptr && FrameWidgetOf(*record) != nullptr) {
        FrameWidgetOf(*record)->resize(width, height);
    }
}

void SimulateCloseRequest(HWND window) {
    auto record = LookupWindow(window);
    if (record != nullptr && record->parent == nullptr && FrameWidgetOf(*record) != nullptr) {
        // This sends the frame a close event, as the user's click would, so the frame's handler
        // still decides whether the window closes.
        FrameWidgetOf(*record)->close();
    }
}
