// Combo boxes under the toolkit's offscreen platform: list messages and selection, typed text,
// the edit field as a window of its own that a replaced procedure filters, and owner drawing.
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/simulated_input.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds copies, so the requests can be examined after the messages are over; the device context in
// a copy is not for drawing by then.
std::vector<DRAWITEMSTRUCT> drawRequests;

// Records each draw request and paints the whole item rectangle; TRUE reports the message as
// handled. Everything else gets the default treatment.
LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        drawRequests.push_back(*item);
        FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The replaced edit field procedure: records the keys and swallows Tab, Enter and Esc.
WNDPROC previousFieldProc = nullptr;
std::vector<std::pair<UINT, WPARAM>> fieldKeys;

// Recording comes before the swallowing, so a swallowed key still shows in fieldKeys. One
// comparison serves both key and character messages because Tab, Enter and Esc have the same
// numbers as key codes and as characters: 9, 13 and 27.
LRESULT SwallowingFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
        fieldKeys.emplace_back(message, wParam);
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) {
            return 0;
        }
    }
    return CallWindowProcA(previousFieldProc, window, message, wParam, lParam);
}

class ComboBoxTest : public ::testing::Test {
  protected:
    // The parent class has to be registered before SetUp creates a window of it, and once is
    // enough for the whole suite.
    static void SetUpTestSuite() {
        StartPlatformForTests();
        RegisterTestWindowClass("ComboParentClass", ParentProc, GRAY_BRUSH);
    }
    void SetUp() override {
        // These vectors are globals and outlive a test, so they are emptied before the new window
        // can receive messages.
        drawRequests.clear();
        fieldKeys.clear();
        frame = CreateWindowExA(0, "ComboParentClass", "Combo test", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        ShowWindow(frame, SW_SHOW);
    }
    void TearDown() override {
        // Destroying the frame takes its child combo boxes with it. Pumping afterwards clears what
        // is still queued, so that it does not run into the next test.
        DestroyWindow(frame);
        PumpPendingMessages();
    }
    // Item data is 100 plus the position, so an index returned in place of the data would be
    // noticed. The height of 200 includes the dropped list, as is usual for a combo box, not just
    // the closed field.
    HWND MakeCombo(DWORD extraStyle, int x, const std::vector<const char*>& items) {
        HWND combo =
            CreateWindowExA(0, COMBOBOX_CLASS, nullptr,
                            WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_HASSTRINGS | extraStyle, x,
                            10, 120, 200, frame, nullptr, nullptr, nullptr);
        for (std::size_t i = 0; i < items.size(); ++i) {
            LRESULT index =
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
            SendMessageA(combo, CB_SETITEMDATA, index, static_cast<LPARAM>(100 + i));
        }
        return combo;
    }
    static std::string TextOf(HWND window) {
        char buffer[64];
        GetWindowTextA(window, buffer, sizeof buffer);
        return buffer;
    }
    // Only the press carries the character. The input is queued, so callers pump messages before
    // they look at the result.
    static void Type(HWND window, WPARAM key, char character) {
        SimulateKeyInput(window, WM_KEYDOWN, key, character, false, false);
        SimulateKeyInput(window, WM_KEYUP, key, 0, false, false);
    }
    HWND frame = nullptr;
};

TEST_F(ComboBoxTest, ListMessagesKeepTextsDataAndSelection) {
    HWND combo = MakeCombo(0, 10, {"Light", "Medium", "Heavy"});
    ASSERT_NE(combo, nullptr);
    HWND edit = ChildWindowFromPoint(combo, POINT{1, 1});
    ASSERT_NE(edit, nullptr);
    // ChildWindowFromPoint returns the parent itself when no child is at the point, so a non-null
    // result alone would not prove that there is an edit field.
    EXPECT_NE(edit, combo);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 102);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 3, 0), CB_ERR);
    char text[32] = "untouched";
    // The result is the text length without its terminator, 6 for "Medium"; an index past the end
    // gives CB_ERR.
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 6);
    EXPECT_STREQ(text, "Medium");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(text)), CB_ERR);

    // Adding items selects none of them. A selection also fills the edit field, and setting -1
    // clears both.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(edit), "Medium");
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(TextOf(edit), "");
}

TEST_F(ComboBoxTest, TypedTextSelectsOnlyAnItemItSpellsOut) {
    HWND combo = MakeCombo(0, 10, {"Light", "Medium", "Heavy"});
    HWND edit = ChildWindowFromPoint(combo, POINT{1, 1});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    // Focus given to the combo box passes on to its edit field, which is where typed keys have to
    // arrive.
    EXPECT_EQ(GetFocus(), edit);
    Type(edit, 'X', 'x');
    PumpPendingMessages();
    // The letter is added at the end of "Light"; the result matches no item, so the selection is
    // dropped while the text stays.
    EXPECT_EQ(TextOf(edit), "Lightx");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);

    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (char letter : std::string("heavy")) {
        Type(edit, static_cast<WPARAM>(letter - 'a' + 'A'), letter);
    }
    PumpPendingMessages();
    EXPECT_EQ(TextOf(edit), "heavy");
    // Matching ignores case: "heavy" selects item 2, yet the field keeps the lower-case letters as
    // typed.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboBoxTest, ReplacedFieldProcedureKeepsSwallowedKeysFromTheField) {
    HWND combo = MakeCombo(0, 10, {"Light", "Medium"});
    HWND other = MakeCombo(0, 200, {"Animate"});
    HWND edit = ChildWindowFromPoint(combo, POINT{1, 1});
    // The replaced procedure is kept because SwallowingFieldProc passes on to it everything it
    // does not swallow; without it the field could not edit at all.
    previousFieldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SwallowingFieldProc)));
    ASSERT_NE(previousFieldProc, nullptr);
    EXPECT_EQ(GetWindowLongA(edit, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(SwallowingFieldProc));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetFocus(combo);

    // Backspace removes the b, the three swallowed keys change nothing, and c is added, which
    // gives "ac".
    Type(edit, 'A', 'a');
    Type(edit, 'B', 'b');
    Type(edit, VK_BACK, '\b');
    Type(edit, VK_TAB, '\t');
    Type(edit, VK_RETURN, '\r');
    Type(edit, VK_ESCAPE, 27);
    Type(edit, 'C', 'c');
    // The condition is never true, so only the limit of 200 ends the wait.
    PumpMessagesUntil([] { return false; }, 200); // let any focus move happen

    EXPECT_EQ(TextOf(edit), "ac");
    EXPECT_EQ(GetFocus(), edit);
    // The second combo box is there as a place for Tab to move to; focus reaching its field would
    // mean that the key got past the replaced procedure.
    EXPECT_NE(GetFocus(), ChildWindowFromPoint(other, POINT{1, 1}));
    for (WPARAM key : {VK_TAB, VK_RETURN, VK_ESCAPE}) {
        for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP}) {
            EXPECT_NE(std::find(fieldKeys.begin(), fieldKeys.end(), std::pair{message, key}),
                      fieldKeys.end())
                << message << " " << key;
        }
    }
}

TEST_F(ComboBoxTest, OwnerDrawnItemsAreDrawnByTheParentWithTheirState) {
    HWND combo = MakeCombo(CBS_OWNERDRAWFIXED, 10, {"Red", "Cyan", "Green"});
    // Selected before the list opens, so that exactly one item, index 1, has a state to report.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    // A click on the arrow at the right end of the closed box opens the list.
    SimulateMouseInput(combo, WM_LBUTTONDOWN, 120 - 6, 8, MK_LBUTTON);
    SimulateMouseInput(combo, WM_LBUTTONUP, 120 - 6, 8, 0);
    auto drawnAll = [] {
        bool seen[3] = {false, false, false};
        for (const DRAWITEMSTRUCT& item : drawRequests) {
            // The test keeps the index inside the array: an item ID can also be -1, which is a
            // huge value when unsigned.
            if (item.itemID < 3) {
                seen[item.itemID] = true;
            }
        }
        return seen[0] && seen[1] && seen[2];
    };
    // This has to be an assertion: with no requests recorded, the loop below would pass without
    // checking anything.
    ASSERT_TRUE(PumpMessagesUntil(drawnAll));
    for (const DRAWITEMSTRUCT& item : drawRequests) {
        EXPECT_EQ(item.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(item.hwndItem, combo);
        EXPECT_EQ(item.itemData, 100 + item.itemID);
        // The rectangle starts at 0, 0 for items further down the list too, so the device
        // context's origin is at the item and not at the top of the list.
        EXPECT_EQ(item.rcItem.left, 0);
        EXPECT_EQ(item.rcItem.top, 0);
        EXPECT_GT(item.rcItem.right, 0);
        EXPECT_GT(item.rcItem.bottom, 0);
        // The current item of the open list is selected and has the focus.
        EXPECT_EQ(item.itemState, item.itemID == 1 ? ODS_SELECTED | ODS_FOCUS : 0u) << item.itemID;
    }
}

} // namespace

// Keys typed faster than they are handled (Ctrl+A, then "Vx") are all queued before the first
// reaches the field: each must arrive once, with the modifiers it was typed with.
TEST_F(ComboBoxTest, QueuedKeysReachTheFieldOnceWithTheirOwnModifiers) {
    HWND combo = MakeCombo(0, 10, {"Point mode", "Vector mode"});
    HWND edit = ChildWindowFromPoint(combo, POINT{1, 1});
    previousFieldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SwallowingFieldProc)));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);

    // The last two arguments are Shift and Ctrl as they stand with that event, so a modifier's own
    // press has its flag set and its release has it clear. Ctrl+A carries the control character 1
    // in place of a letter.
    SimulateKeyInput(edit, WM_KEYDOWN, VK_CONTROL, 0, false, true);
    SimulateKeyInput(edit, WM_KEYDOWN, 'A', '\x01', false, true);
    SimulateKeyInput(edit, WM_KEYUP, 'A', 0, false, true);
    SimulateKeyInput(edit, WM_KEYUP, VK_CONTROL, 0, false, false);
    SimulateKeyInput(edit, WM_KEYDOWN, VK_SHIFT, 0, true, false);
    SimulateKeyInput(edit, WM_KEYDOWN, 'V', 'V', true, false);
    SimulateKeyInput(edit, WM_KEYUP, 'V', 0, true, false);
    SimulateKeyInput(edit, WM_KEYUP, VK_SHIFT, 0, false, false);
    Type(edit, 'X', 'x');
    PumpPendingMessages();

    // Ctrl+A selects "Point mode" and V replaces it. Had the A lost its Ctrl, the old text would
    // remain; had the V gained one, it would not be typed as a letter.
    EXPECT_EQ(TextOf(edit), "Vx");
    auto keyDowns = std::count_if(fieldKeys.begin(), fieldKeys.end(),
                                  [](const auto& key) { return key.first == WM_KEYDOWN; });
    // The five presses are Ctrl, A, Shift, V and X; a key delivered twice would raise this number.
    EXPECT_EQ(keyDowns, 5);
    EXPECT_EQ(fieldKeys.size(), 5u + 5u + 3u); // presses, releases, and Ctrl+A, 'V', 'x' typed
}
