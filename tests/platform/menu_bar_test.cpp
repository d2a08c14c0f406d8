// A top-level window's menu bar from a menu template: access keys open the drop-down menus and
// choose items, whose commands reach the window procedure as WM_COMMAND; check marks kept by the
// menu and shown by the bar.
#include "platform/gdi.h"
#include "platform/menu_bar_view.h"
#include "platform/message_loop.h"
#include "platform/resources.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const MenuItemTemplate mainMenu[] = {
    {0, "&File", 0}, {1, "&Exit", 101},      {0, "&Simulation", 0}, {1, "&Suspend", 102},
    {1, nullptr, 0}, {1, "&Terminate", 105}, {0, "&About", 0},      {1, "&About", 106},
};
const MenuItemTemplate flatMenu[] = {{0, "&One", 201}, {0, nullptr, 0}, {0, "&Two", 202}};
const MenuResource testMenus[] = {{1, mainMenu, std::size(mainMenu)},
                                  {2, flatMenu, std::size(flatMenu)}};

std::vector<WORD> commands;

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        commands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void StartWithTestMenus() {
    static bool registered = false;
    StartPlatformForTests();
    if (!registered) {
        ResourceTable table;
        table.menus = testMenus;
        table.menuCount = std::size(testMenus);
        RegisterResourceTable(table);
        registered = RegisterTestWindowClass("MenuFrameClass", FrameProc, BLACK_BRUSH);
    }
    ASSERT_TRUE(registered);
}

HWND CreateFrame(HMENU menu) {
    return CreateWindowExA(0, "MenuFrameClass", "Menu test", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                           nullptr, menu, nullptr, nullptr);
}

TEST(MenuBar, AccessKeysChooseItemsThatPostTheirCommand) {
    StartWithTestMenus();
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(1));
    ASSERT_NE(menu, nullptr);
    HWND frame = CreateFrame(menu);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_SHOW);
    SetFocus(frame);
    PumpPendingMessages();

    struct Case {
        char menuKey;
        WPARAM itemKey;
        WORD command;
    };
    const Case cases[] = {{'f', 'E', 101}, {'s', 'T', 105}, {'s', 'S', 102}, {'a', 'A', 106}};
    for (const Case& c : cases) {
        commands.clear();
        SimulateAccessKey(frame, c.menuKey);
        // The drop-down menu opens from the loop; the item's letter is typed once it is open.
        ASSERT_TRUE(PumpMessagesUntil([&] {
            return SimulateKeyToFront(c.itemKey, static_cast<char>(c.itemKey - 'A' + 'a'));
        })) << c.menuKey;
        ASSERT_TRUE(PumpMessagesUntil([] { return !commands.empty(); })) << c.menuKey;
        EXPECT_EQ(commands, std::vector<WORD>{c.command}) << c.menuKey;
    }
    DestroyWindow(frame);
    PumpPendingMessages();
}

TEST(MenuBar, ItemStatesByCommandAndByPosition) {
    StartWithTestMenus();
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CheckMenuItem(menu, 105, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 105, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 105, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 105, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 105, MF_BYCOMMAND), MF_UNCHECKED);
    // No such command; a drop-down menu (identifier 0) is none; positions past the end.
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), MENU_ITEM_MISSING);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYCOMMAND), MENU_ITEM_MISSING);
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), MENU_ITEM_MISSING);
    // "Simulation" is the bar's second item, a drop-down menu of three items.
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_POPUP | (3u << 8));
    DestroyMenu(menu);
    EXPECT_EQ(GetMenuState(menu, 105, MF_BYCOMMAND), MENU_ITEM_MISSING);
    EXPECT_EQ(CheckMenuItem(menu, 105, MF_BYCOMMAND | MF_CHECKED), MENU_ITEM_MISSING);

    HMENU flat = LoadMenuA(nullptr, MAKEINTRESOURCEA(2));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(GetMenuState(flat, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(CheckMenuItem(flat, 2, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(flat, 202, MF_BYCOMMAND), MF_CHECKED);
    DestroyMenu(flat);
}

TEST(MenuBar, BarShowsTheCheckMarksOfItsMenu) {
    StartWithTestMenus();
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(1));
    ASSERT_NE(menu, nullptr);
    CheckMenuItem(menu, 105, MF_BYCOMMAND | MF_CHECKED); // before the bar exists
    HWND frame = CreateFrame(menu);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetMenu(frame), menu);
    HWND child = CreateWindowExA(0, "MenuFrameClass", nullptr, WS_CHILD, 0, 0, 10, 10, frame,
                                 nullptr, nullptr, nullptr);
    EXPECT_EQ(GetMenu(child), nullptr);
    ShowWindow(frame, SW_SHOW);
    SetFocus(frame);
    PumpPendingMessages();
    EXPECT_TRUE(IsMenuBarItemShownChecked(frame, 105));
    EXPECT_FALSE(IsMenuBarItemShownChecked(frame, 102));

    // Changed on this thread: shown at once.
    CheckMenuItem(menu, 105, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, 102, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_FALSE(IsMenuBarItemShownChecked(frame, 105));
    EXPECT_TRUE(IsMenuBarItemShownChecked(frame, 102));
    // Changed on another thread: kept at once, shown once the interface thread gets to it.
    std::thread([menu] { CheckMenuItem(menu, 106, MF_BYCOMMAND | MF_CHECKED); }).join();
    EXPECT_EQ(GetMenuState(menu, 106, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_TRUE(PumpMessagesUntil([&] { return IsMenuBarItemShownChecked(frame, 106) != FALSE; }));

    // Choosing the checked item posts its command and leaves the mark to the program, unlike the
    // toolkit, which would flip it.
    commands.clear();
    SimulateAccessKey(frame, 's');
    ASSERT_TRUE(PumpMessagesUntil([] { return SimulateKeyToFront('S', 's'); }));
    ASSERT_TRUE(PumpMessagesUntil([] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<WORD>{102});
    EXPECT_TRUE(IsMenuBarItemShownChecked(frame, 102));
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), MF_CHECKED);
    DestroyWindow(frame);
    PumpPendingMessages();
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), MENU_ITEM_MISSING); // gone with its window
}

} // namespace
