// The choice codes across the layers: each names its choice in the program's string table, as
// the toolbar shows it, and each picture sprite's code is a bitmap that the program carries.
#include "model/identifiers.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChoiceCodes, EachNamesItsChoiceInTheStringTable) {
    RegisterProgramResources();
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {SPRITE_RED, "Red"},
        {SPRITE_CYAN, "Cyan"},
        {SPRITE_GREEN, "Green"},
        {SPRITE_MAGENTA, "Magenta"},
        {SPRITE_WHITE, "White"},
        {SPRITE_GREY, "Grey"},
        {SPRITE_BLUE, "Blue"},
        {SPRITE_YELLOW, "Yellow"},
        {MASS_LIGHT, "Light"},
        {MASS_MEDIUM, "Medium"},
        {MASS_HEAVY, "Heavy"},
        {PLACEMENT_POINT, "Point mode"},
        {PLACEMENT_VECTOR, "Vector mode"},
        {DRAW_ANIMATE, "Animate"},
        {DRAW_TRAIL, "Trail mode"},
    };
    for (const Case& c : cases) {
        char name[256] = "";
        EXPECT_GT(LoadStringA(nullptr, static_cast<UINT>(c.code), name, sizeof name), 0) << c.name;
        EXPECT_STREQ(name, c.name);
    }
    const int pictures[] = {SPRITE_BITMAP1, SPRITE_BITMAP2, SPRITE_BITMAP3, SPRITE_BITMAP4,
                            SPRITE_BITMAP5};
    for (int k = 0; k < 5; ++k) {
        char name[256] = "";
        LoadStringA(nullptr, static_cast<UINT>(STRING_BITMAP1 + k), name, sizeof name);
        EXPECT_EQ(name, "Bitmap" + std::to_string(k + 1));
        HBITMAP image = LoadBitmapA(nullptr, MAKEINTRESOURCEA(pictures[k]));
        EXPECT_NE(image, nullptr) << name << ": its code is its image bitmap";
        DeleteObject(image);
    }
}
