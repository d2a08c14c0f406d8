#include "shell/main_layout.h"

#include <gtest/gtest.h>

TEST(MainLayout, ToolbarOnTopAndTheViewBelowAtTheWholeClientHeight) {
    struct Case {
        int width, height, baseUnit;
        ChildPlacement toolbar, view;
    } cases[] = {
        {640, 480, 16, {0, 0, 640, 32}, {0, 33, 640, 480}},
        {0, 0, 16, {0, 0, 0, 32}, {0, 33, 0, 0}}, // minimised
        {1, 1, 8, {0, 0, 1, 16}, {0, 17, 1, 1}},
    };
    for (const Case& c : cases) {
        MainLayout layout = ComputeMainLayout(c.width, c.height, c.baseUnit);
        const ChildPlacement* got[] = {&layout.toolbar, &layout.view};
        const ChildPlacement* want[] = {&c.toolbar, &c.view};
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(got[k]->x, want[k]->x) << c.width << "x" << c.height;
            EXPECT_EQ(got[k]->y, want[k]->y) << c.width << "x" << c.height;
            EXPECT_EQ(got[k]->width, want[k]->width) << c.width << "x" << c.height;
            EXPECT_EQ(got[k]->height, want[k]->height) << c.width << "x" << c.height;
        }
    }
}

TEST(MainLayout, SizeHalvesAreSignExtended) {
    LPARAM size = (static_cast<LPARAM>(480) << 16) | 640;
    EXPECT_EQ(ClientWidthOf(size), 640);
    EXPECT_EQ(ClientHeightOf(size), 480);
    LPARAM negative = (static_cast<LPARAM>(0xFFFE) << 16) | 0xFFFF;
    EXPECT_EQ(ClientWidthOf(negative), -1);
    EXPECT_EQ(ClientHeightOf(negative), -2);
}
