// Resources built into the program and tables registered by a test: bitmaps through their
// palette, the icon, the arrow cursor, strings with a buffer limit, menus and dialog templates.
#include "platform/gdi.h"
#include "platform/resources.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the tables that single tests register come
    // after the built-in one.
    static void SetUpTestSuite() { RegisterProgramResources(); }
};

// The colours of a bitmap's pixels as the program reads them back through a memory context.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC context = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(context, bitmap);
    COLORREF colour = GetPixel(context, x, y);
    // The bitmap is taken out of the context again so that the caller can delete it, and so that
    // the next call can select it into a new context.
    SelectObject(context, previous);
    DeleteDC(context);
    return colour;
}

TEST_F(ResourcesTest, EveryBuiltInBitmapLoadsWithItsSize) {
    struct Case {
        WORD identifier;
        LONG width;
        LONG height;
    };
    // The bitmaps 20 wide and 19 high would expose a mix-up of width and height, which the square
    // ones cannot. Number 107 is left out because there is no such bitmap, as
    // MissingResourcesYieldNone checks.
    const Case cases[] = {{1, 8, 8},     {2, 8, 8},     {3, 8, 8},     {4, 8, 8},     {5, 8, 8},
                          {6, 8, 8},     {7, 8, 8},     {8, 8, 8},     {105, 8, 8},   {106, 19, 19},
                          {108, 19, 19}, {109, 11, 11}, {110, 11, 11}, {111, 11, 11}, {112, 11, 11},
                          {113, 20, 19}, {114, 20, 19}, {115, 11, 11}, {116, 11, 11}};
    for (const Case& c : cases) {
        HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(c.identifier));
        // Stops at the first bitmap that fails to load, since its size could not be read anyway.
        ASSERT_NE(bitmap, nullptr) << c.identifier;
        BITMAP description{};
        EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), &description), int(sizeof(BITMAP)));
        EXPECT_EQ(description.bmWidth, c.width) << c.identifier;
        EXPECT_EQ(description.bmHeight, c.height) << c.identifier;
        DeleteObject(bitmap);
    }
}

TEST_F(ResourcesTest, BallPixelsComeThroughThePalette) {
    HBITMAP red = LoadBitmapA(nullptr, MAKEINTRESOURCEA(1));
    HBITMAP mask = LoadBitmapA(nullptr, MAKEINTRESOURCEA(105));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(mask, nullptr);
    // Zero-based (x, y): row 1 columns 4-5 rim; row 4 columns 1-2 rim, 3-6 core.
    EXPECT_EQ(PixelOf(red, 0, 0), RGB(0, 0, 0));
    // One pixel on the top edge and one on the left edge have the darker red, and (3, 3) inside
    // has the full red. These colours come out only if each pixel's index is looked up in the
    // palette.
    EXPECT_EQ(PixelOf(red, 3, 0), RGB(128, 0, 0));
    EXPECT_EQ(PixelOf(red, 0, 3), RGB(128, 0, 0));
    EXPECT_EQ(PixelOf(red, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(red, 7, 7), RGB(0, 0, 0));
    // The mask is the reverse of the ball: white outside, black inside. Combined by SRCAND, it
    // keeps the background around the ball and clears the place where the ball is then painted.
    EXPECT_EQ(PixelOf(mask, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(mask, 3, 3), RGB(0, 0, 0));
    DeleteObject(red);
    DeleteObject(mask);
}

TEST_F(ResourcesTest, MissingResourcesYieldNone) {
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(107)), nullptr);
    // A resource asked for by name instead of by number is not found either.
    EXPECT_EQ(LoadBitmapA(nullptr, "bitmap"), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(2)), nullptr);
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(FindDialogTemplate(MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)), nullptr);
}

TEST_F(ResourcesTest, IconAndArrowCursorLoad) {
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(1));
    EXPECT_NE(icon, nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    // The first call ended the icon's life, so destroying the same handle again is refused.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

// Number 2 is in both tables with different text, which shows the table that wins; number 1 is in
// the first one only. The arrays are at namespace scope, so the pointers put into a table stay
// valid after the test returns.
const StringResource firstStrings[] = {{1, "Red"}, {2, "Cyan"}, {20, "Trail mode"}};
const StringResource laterStrings[] = {{2, "Teal"}};

TEST_F(ResourcesTest, StringsAreCutToTheBufferWithTheirTerminatingZero) {
    ResourceTable first;
    first.strings = firstStrings;
    first.stringCount = std::size(firstStrings);
    RegisterResourceTable(first);
    char buffer[256];
    // The result counts the characters without the terminating zero: "Trail mode" has 10.
    EXPECT_EQ(LoadStringA(nullptr, 20, buffer, 256), 10);
    EXPECT_STREQ(buffer, "Trail mode");
    // A buffer of 6 takes five characters and the zero. With a size of 1, below, there is room for
    // the zero alone and the result is 0.
    EXPECT_EQ(LoadStringA(nullptr, 20, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Trail");
    EXPECT_EQ(LoadStringA(nullptr, 20, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // The call before left the buffer empty. Filling it again proves that a failed load itself
    // writes the empty string.
    std::strcpy(buffer, "old");
    EXPECT_EQ(LoadStringA(nullptr, 999, buffer, 256), 0); // in no table
    EXPECT_STREQ(buffer, "");

    ResourceTable later;
    later.strings = laterStrings;
    later.stringCount = std::size(laterStrings);
    RegisterResourceTable(later);
    // For a number in both tables the one registered later wins, so 2 is now "Teal" and no longer
    // "Cyan".
    EXPECT_EQ(LoadStringA(nullptr, 2, buffer, 256), 4);
    EXPECT_STREQ(buffer, "Teal");
    // The later table adds to the earlier one and does not replace it: "Red" is still found, with
    // its 3 characters.
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, 256), 3);
}

// The first value is the depth: 0 puts an item on the bar, 1 puts it into the drop-down menu of
// the item at depth 0 before it.
const MenuItemTemplate testMenu[] = {{0, "&File", 0}, {1, "&Exit", 101}};
const DialogControlTemplate testControls[] = {{"BUTTON", 1, "OK", 0, 24, 169, 50, 14}};
const MenuResource testMenus[] = {{1, testMenu, std::size(testMenu)}};
// The last value of an entry is the number of controls in the array named before it, so it has to
// grow with testControls.
const DialogTemplate testDialogs[] = {
    {2, "Setup", 0, "MS Sans Serif", 10, 0, 0, 184, 195, testControls, 1}};

TEST_F(ResourcesTest, MenusAndDialogTemplatesAreFoundByNumber) {
    ResourceTable table;
    table.menus = testMenus;
    table.menuCount = std::size(testMenus);
    table.dialogs = testDialogs;
    table.dialogCount = std::size(testDialogs);
    // A single table can carry several kinds of resource, each with its own count; kinds that are
    // not set here stay at their defaults.
    RegisterResourceTable(table);
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(1));
    EXPECT_NE(menu, nullptr);
    EXPECT_TRUE(DestroyMenu(menu));
    const DialogTemplate* dialog = FindDialogTemplate(MAKEINTRESOURCEA(2));
    // An assertion and not an expectation, because the next line reads through the pointer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Setup");
}

} // namespace
