// GetKeyState of platform/keyboard_state.h: the modifiers that the queue kept with the current key
// message, in the toolkit's terms, read as virtual keys.
#include "platform/keyboard_state.h"

#include "platform/core/message_queue.h"
#include "platform/window_messages.h"

#include <Qt>

namespace {

constexpr SHORT KEY_HELD = static_cast<SHORT>(0x8000);

Qt::KeyboardModifier ModifierOf(int virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
        return Qt::ShiftModifier;
    case VK_CONTROL:
        return Qt::ControlModifier;
    case VK_MENU:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

SHORT GetKeyState(int virtualKey) {
    Qt::KeyboardModifier modifier = ModifierOf(virtualKey);
    auto held = Qt::KeyboardModifiers::fromInt(static_cast<int>(ModifiersOfCurrentKey()));
    return modifier != Qt::NoModifier && held.testFlag(modifier) ? KEY_HELD : 0;
}
