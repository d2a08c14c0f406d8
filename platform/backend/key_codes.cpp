// The table between the toolkit's key codes and the virtual keys.
#include "platform/backend/key_codes.h"

#include "platform/window_messages.h"

#include <Qt>

namespace {

// Letters and digits pass through by value, since both numberings use the upper-case ASCII code
// for them; the other keys in the table are found by a linear scan from the top. Both directions
// scan the same table, so a pair added there serves both, and its position matters.
struct KeyPair {
    int qtKey;
    WPARAM virtualKey;
};
// Where two rows share a virtual key, the reverse lookup returns the upper one: VK_TAB gives
// Key_Tab, VK_RETURN gives Key_Return and VK_OEM_PLUS gives Key_Plus. Reordering such rows changes
// those answers.
constexpr KeyPair keyTable[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Delete, VK_DELETE},
    // "+" is Shift with the "=" key, or the keypad's; the keypad's "-" too comes as Key_Minus.
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Minus, VK_OEM_MINUS},
};

WPARAM VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<WPARAM>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // Both sides number the function keys consecutively, so the distance from F1 carries over:
        // Key_F5 is 4 past Key_F1 and becomes VK_F1 + 4, which is VK_F5.
        return VK_F1 + static_cast<WPARAM>(qtKey - Qt::Key_F1);
    }
    for (const auto& pair : keyTable) {
        if (pair.qtKey == qtKey) {
            return pair.virtualKey;
        }
    }
    return 0;
}

int QtKeyOf(WPARAM virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return static_cast<int>(virtualKey);
    }
    for (const auto& pair : keyTable) {
        if (pair.virtualKey == virtualKey) {
            return pair.qtKey;
        }
    }
    return Qt::Key_unknown;
}

} // namespace

WPARAM VirtualKeyFromQt(int qtKey) {
    return VirtualKeyOf(qtKey);
}
int QtKeyFromVirtual(WPARAM virtualKey) {
    return QtKeyOf(virtualKey);
}
