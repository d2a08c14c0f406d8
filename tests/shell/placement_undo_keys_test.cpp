// The keys that take a placement back, in the whole program: they reach the main window, which has
// the keyboard after every click in the view, while a toolbar box keeps them for its own text.
#include "display/display_windows.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "shell/toolbar.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Press(HWND window, WPARAM key, char character, bool control = false) {
    SimulateKeyInput(window, WM_KEYDOWN, key, character, false, control);
    SimulateKeyInput(window, WM_KEYUP, key, 0, false, control);
    PumpPendingMessages();
}

std::string TextOf(HWND window) {
    char buffer[64] = "";
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

} // namespace

TEST(PlacementUndoKeys, MainWindowTakesThemBackAndAToolbarBoxKeepsItsEditing) {
    StartProgramSession();
    HWND main = ProgramMainWindow();
    PlaceInView(30, 40);
    PlaceInView(90, 40);
    PlaceInView(60, 80);
    ASSERT_EQ(SimulationSettings.PlacedCount, 3);
    ASSERT_EQ(GetFocus(), main) << "a click hands the keyboard to the main window";
    int allocated = SimulationSettings.AllocCount;
    Press(main, VK_BACK, '\b');
    EXPECT_EQ(SimulationSettings.PlacedCount, 2);
    Press(main, 'Z', '\x1a', true);
    EXPECT_EQ(SimulationSettings.PlacedCount, 1);
    EXPECT_EQ(SimulationSettings.AllocCount, allocated - 2);

    // A box's field has the keyboard: Backspace edits its text, Ctrl+Z is the field's own.
    HWND field = ToolbarState.MassField;
    SetFocus(ToolbarState.MassBox);
    ASSERT_EQ(GetFocus(), field);
    std::string text = TextOf(field);
    Press(field, VK_BACK, '\b');
    EXPECT_EQ(TextOf(field), text.substr(0, text.size() - 1));
    Press(field, 'Z', '\x1a', true);
    EXPECT_EQ(SimulationSettings.PlacedCount, 1) << "nothing taken back from a box";

    Press(field, VK_RETURN, '\r'); // the focus back to the main window
    ASSERT_EQ(GetFocus(), main);
    Press(main, VK_BACK, '\b');
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    Press(main, VK_BACK, '\b'); // none left
    EXPECT_EQ(SimulationSettings.PlacedCount, 0);
    EXPECT_EQ(SimulationSettings.AllocCount, allocated - 3);
    EndProgramSession();
}
