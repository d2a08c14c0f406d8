// Every text of the program fits the control that shows it, in the layer's own metrics: each
// label, button and field of the Setup and About dialogs, and each item of the toolbar's four
// boxes, closed (its edit field) and in its open list. One row per control is printed.
#include "display/sprite_catalogue.h"
#include "platform/control_metrics.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message_loop.h"
#include "platform/window_api.h"
#include "resources/program_tables.h"
#include "shell/menu_commands.h"
#include "shell/toolbar.h"
#include "tests/shell/program_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

LONG Width(const RECT& r) {
    return r.right - r.left;
}
LONG Height(const RECT& r) {
    return r.bottom - r.top;
}

SIZE Extent(HWND window, const std::string& text) {
    HDC context = GetDC(window);
    SIZE size{0, 0};
    GetTextExtentPoint32A(context, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(window, context);
    return size;
}

// The text laid out as a label lays it out: its lines, each broken between words where it
// would pass the width. The widest line and the height of all.
SIZE WrappedExtent(HWND window, const std::string& text, LONG width) {
    SIZE whole{0, 0};
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word, current;
        auto finish = [&] {
            SIZE size = Extent(window, current);
            whole.cx = std::max(whole.cx, size.cx);
            whole.cy += size.cy;
        };
        while (words >> word) {
            std::string longer = current.empty() ? word : current + " " + word;
            if (!current.empty() && Extent(window, longer).cx > width) {
                finish();
                current = word;
            } else {
                current = longer;
            }
        }
        finish();
    }
    return whole;
}

void ExpectFits(const char* where, const std::string& text, SIZE needed, const RECT& room) {
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    std::printf("%-8s %-24.24s needs %3ld x %2ld, has %3ld x %2ld\n", where, oneLine.c_str(),
                static_cast<long>(needed.cx), static_cast<long>(needed.cy),
                static_cast<long>(Width(room)), static_cast<long>(Height(room)));
    EXPECT_LE(needed.cx, Width(room)) << where << " \"" << text << "\": too wide";
    EXPECT_LE(needed.cy, Height(room)) << where << " \"" << text << "\": too high";
}

std::string TextOf(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Each control of the open dialog, found under the middle of its place in the template.
void ExpectDialogTextsFit(HWND dialog, const DialogTemplate& dialogTemplate) {
    LONG units = GetDialogBaseUnits();
    int horizontal = units & 0xFFFF;
    int vertical = (units >> 16) & 0xFFFF;
    for (SIZE_T k = 0; k < dialogTemplate.controlCount; ++k) {
        const DialogControlTemplate& control = dialogTemplate.controls[k];
        POINT middle{(control.x + control.width / 2) * horizontal / 4,
                     (control.y + control.height / 2) * vertical / 8};
        HWND window = ChildWindowFromPoint(dialog, middle);
        ASSERT_NE(window, dialog) << dialogTemplate.caption << " control " << k;
        std::string text = TextOf(window);
        RECT room{};
        ASSERT_TRUE(GetControlTextRect(window, &room)) << text;
        SIZE needed = std::string(control.className) == STATIC_CLASS
                          ? WrappedExtent(window, text, Width(room))
                          : Extent(window, text);
        ExpectFits(dialogTemplate.caption, text, needed, room);
    }
}

// The whole program, started once for the suite and ended after it.
class TextsFit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { StartProgramSession(); }
    static void TearDownTestSuite() { EndProgramSession(); }
};

} // namespace

TEST_F(TextsFit, EveryDialogControlShowsItsWholeText) {
    for (SIZE_T d = 0; d < ProgramDialogCount; ++d) {
        const DialogTemplate& dialogTemplate = ProgramDialogs[d];
        int command = dialogTemplate.identifier == DIALOG_SETUP ? CMD_SETUP : CMD_ABOUT;
        EXPECT_TRUE(WhileDialogOpen(command, [&](HWND dialog) {
            ExpectDialogTextsFit(dialog, dialogTemplate);
        })) << dialogTemplate.caption;
    }
}

TEST_F(TextsFit, EveryToolbarItemFitsItsBoxClosedAndInItsList) {
    const HWND boxes[] = {ToolbarState.SpriteBox, ToolbarState.MassBox, ToolbarState.PlacementBox,
                          ToolbarState.DrawModeBox};
    int unit = (GetDialogBaseUnits() & 0xFFFF) / 4;
    for (HWND box : boxes) {
        RECT closed{}, item{}, itemText{};
        ASSERT_TRUE(GetControlTextRect(box, &closed));
        ASSERT_TRUE(GetComboListItemRects(box, &item, &itemText));
        bool ownerDrawn = box == ToolbarState.SpriteBox;
        int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int k = 0; k < count; ++k) {
            char text[64] = "";
            SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
            SIZE needed = Extent(box, text);
            ExpectFits("closed", text, needed, closed);
            if (ownerDrawn) {
                // The owner draws the text right of the picture, three units in.
                int code = static_cast<int>(SendMessageA(box, CB_GETITEMDATA, k, 0));
                RECT room = itemText;
                room.left += 3 * unit + LookupSprite(code).bitmapInfo.bmWidth;
                ExpectFits("list", text, needed, room);
            } else {
                ExpectFits("list", text, needed, itemText);
            }
        }
    }
}
