// A top-level window's menu bar from a menu template: access keys open the drop-down menus and
// choose items, whose commands reach the window procedure as WM_COMMAND.
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/resources.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const MenuItemTemplate mainMenu[] = {
    {0, "&File", 0}, {1, "&Exit", 101},      {0, "&Simulation", 0}, {1, "&Suspend", 102},
    {1, nullptr, 0}, {1, "&Terminate", 105}, {0, "&About", 0},      {1, "&About", 106},
};
const MenuResource testMenus[] = {{1, mainMenu, std::size(mainMenu)}};

std::vector<WORD> commands;

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        commands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(MenuBar, AccessKeysChooseItemsThatPostTheirCommand) {
    StartPlatformForTests();
    ResourceTable table;
    table.menus = testMenus;
    table.menuCount = std::size(testMenus);
    RegisterResourceTable(table);
    ASSERT_TRUE(RegisterTestWindowClass("MenuFrameClass", FrameProc, BLACK_BRUSH));
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(1));
    ASSERT_NE(menu, nullptr);
    HWND frame = CreateWindowExA(0, "MenuFrameClass", "Menu test", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                 300, nullptr, menu, nullptr, nullptr);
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

} // namespace
