// The toolbar's boxes, their readers and keys, on the real layer with the program's resources.
#include "shell/toolbar.h"

#include "display/display_windows.h"
#include "display/sprite_catalogue.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "resources/program_resources.h"
#include "tests/support/platform_session.h"
#include "tests/support/settings_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the toolbar inside a real main window. The platform, resources and window classes are set
// up once, while the windows and the sprite catalogue are made anew for each test, so no choice in
// a box carries over to the next.
class Toolbar : public SettingsTest {
  protected:
    static void SetUpTestSuite() {
        StartPlatformForTests();
        RegisterProgramResources();
        RegisterTestWindowClass(TOOLBAR_CLASS, ToolbarWndProc, GRAY_BRUSH);
        RegisterTestWindowClass("ToolbarTestMain", DefWindowProcA, BLACK_BRUSH);
    }

    void SetUp() override {
        SettingsTest::SetUp();
        mainWindow = CreateWindowExA(0, "ToolbarTestMain", "test", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                     200, nullptr, nullptr, nullptr, nullptr);
        // The toolbar gives the focus back to this window after Esc and Enter, so the handle has
        // to be known before keys are sent.
        MainWindowHandle = mainWindow;
        HDC reference = GetDC(mainWindow);
        // The pictures are loaded before the toolbar exists because its sprite box draws them
        // itself.
        LoadSpriteCatalogue(reference);
        ReleaseDC(mainWindow, reference);
        toolbar = CreateWindowExA(0, TOOLBAR_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 640, 32,
                                  mainWindow, nullptr, nullptr, nullptr);
        ShowWindow(mainWindow, SW_SHOW);
        PumpPendingMessages();
    }

    void TearDown() override {
        // This destroys the toolbar as well, as a child window. It comes before the catalogue is
        // released, so no window is left that could still draw with the pictures.
        DestroyWindow(mainWindow);
        ReleaseSpriteCatalogue();
        MainWindowHandle = nullptr;
        PumpPendingMessages();
        SettingsTest::TearDown();
    }

    static std::string TextOf(HWND window) {
        char buffer[64] = "";
        GetWindowTextA(window, buffer, sizeof buffer);
        return buffer;
    }

    // The character travels with the key going down, and the release carries none. Messages are
    // pumped before returning, so the caller can check the result at once.
    static void Press(HWND field, WPARAM key, char character) {
        SimulateKeyInput(field, WM_KEYDOWN, key, character, false, false);
        SimulateKeyInput(field, WM_KEYUP, key, 0, false, false);
        PumpPendingMessages();
    }

    HWND mainWindow = nullptr;
    HWND toolbar = nullptr;
};

} // namespace

TEST_F(Toolbar, BoxesStartOnTheDefaultsWithTheirItems) {
    const ToolbarStateRecord& t = ToolbarState;
    HWND boxes[] = {t.SpriteBox, t.MassBox, t.PlacementBox, t.DrawModeBox};
    HWND fields[] = {t.SpriteField, t.MassField, t.PlacementField, t.DrawModeField};
    const char* shown[] = {"Red", "Light", "Point mode", "Animate"};
    const LRESULT counts[] = {13, 3, 2, 2};
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(boxes[k], nullptr);
        EXPECT_EQ(SendMessageA(boxes[k], CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(SendMessageA(boxes[k], CB_GETCOUNT, 0, 0), counts[k]);
        EXPECT_EQ(TextOf(fields[k]), shown[k]);
    }
    // An item's data is the sprite code, which is not its position: item 0 holds 1 and item 12
    // holds 115.
    const LRESULT spriteData[] = {1, 2, 3, 4, 5, 6, 7, 8, 106, 109, 111, 113, 115};
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(SendMessageA(t.SpriteBox, CB_GETITEMDATA, k, 0), spriteData[k]);
    }
    char text[32];
    SendMessageA(t.SpriteBox, CB_GETLBTEXT, 12, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Bitmap5");
    EXPECT_EQ(ReadSpriteCode(), 1);
    // The readers give the data of the chosen item, so the first items read as 1, 9 and 12
    // although each has index 0.
    EXPECT_EQ(ReadMassClass(), 9);
    EXPECT_EQ(ReadPlacementMode(), 12);
}

TEST_F(Toolbar, ReadersStoreTheChoiceOrTheFallbackOfAnEmptyBox) {
    const ToolbarStateRecord& t = ToolbarState;
    SendMessageA(t.MassBox, CB_SETCURSEL, 2, 0);
    SendMessageA(t.SpriteBox, CB_SETCURSEL, 9, 0);
    SendMessageA(t.PlacementBox, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SimulationSettings.MassClass, MASS_LIGHT); // nothing read until asked
    EXPECT_EQ(ReadMassClass(), MASS_HEAVY);
    EXPECT_EQ(ReadSpriteCode(), SPRITE_BITMAP2);
    EXPECT_EQ(ReadPlacementMode(), PLACEMENT_VECTOR);
    EXPECT_EQ(SimulationSettings.SpriteCode, SPRITE_BITMAP2);
    for (HWND box : {t.MassBox, t.SpriteBox, t.PlacementBox}) {
        // An index of -1 removes the selection, which leaves the box empty as Esc does.
        SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    EXPECT_EQ(ReadMassClass(), MASS_LIGHT);
    EXPECT_EQ(ReadSpriteCode(), SPRITE_RED);
    EXPECT_EQ(ReadPlacementMode(), PLACEMENT_POINT);
    // The fallback is also stored in the settings, replacing the Vector mode read before, and not
    // just returned.
    EXPECT_EQ(SimulationSettings.PlacementMode, PLACEMENT_POINT);
}

TEST_F(Toolbar, TabCyclesTheBoxesAndNoKeyReachesAField) {
    const ToolbarStateRecord& t = ToolbarState;
    SetFocus(t.SpriteBox);
    // The field expected after each Tab. Starting from the sprite box, the fourth press closes the
    // circle.
    HWND expected[] = {t.MassField, t.PlacementField, t.DrawModeField, t.SpriteField};
    for (HWND next : expected) {
        HWND field = GetFocus();
        // The text is compared before and after the key, because an edit field that received the
        // tab character could change its contents.
        std::string before = TextOf(field);
        Press(field, 9, '\t');
        EXPECT_EQ(GetFocus(), next);
        EXPECT_EQ(TextOf(field), before);
    }
}

TEST_F(Toolbar, EscClearsTheFocusedBoxAndEnterAppliesTheChoices) {
    const ToolbarStateRecord& t = ToolbarState;
    SetFocus(t.SpriteBox);
    Press(t.SpriteField, 27, '\x1b');
    // CB_ERR means that no item is selected. The stored sprite code stays as it was, because
    // clearing a box does not run its reader.
    EXPECT_EQ(SendMessageA(t.SpriteBox, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(TextOf(t.SpriteField), "");
    EXPECT_EQ(GetFocus(), mainWindow);
    EXPECT_EQ(SimulationSettings.SpriteCode, SPRITE_RED); // untouched until read

    SendMessageA(t.MassBox, CB_SETCURSEL, 1, 0);
    // Changed together with the mass box so that the checks after Enter can tell a choice that is
    // applied from one that is left alone.
    SendMessageA(t.DrawModeBox, CB_SETCURSEL, 1, 0);
    SetFocus(t.MassBox);
    Press(t.MassField, 13, '\r');
    EXPECT_EQ(SimulationSettings.MassClass, MASS_MEDIUM);
    EXPECT_EQ(SimulationSettings.DrawMode, DRAW_ANIMATE); // the draw mode is not read here
    EXPECT_EQ(TextOf(t.MassField), "Medium");
    EXPECT_EQ(GetFocus(), mainWindow);
}
