// The zoom in the whole program: the wheel reaches the view while the main window has the focus,
// Home and the menu's Fit All fit the particles, and Create starts unzoomed.
#include "display/display_windows.h"
#include "display/view_zoom.h"
#include "model/particle_list.h"
#include "model/simulation_settings.h"
#include "platform/simulated_input.h"
#include "platform/window_api.h"
#include "shell/menu_commands.h"
#include "tests/shell/program_session.h"
#include "tests/support/platform_session.h"

#include <gtest/gtest.h>

namespace {

int Exponent() {
    return SimulationSettings.ViewZoom.exponent;
}

void PressHome() {
    // Down and up are both sent, and the queue is then pumped, so that the caller reads the
    // exponent only after pending messages are handled.
    SimulateKeyInput(ProgramMainWindow(), WM_KEYDOWN, VK_HOME, 0, false, false);
    SimulateKeyInput(ProgramMainWindow(), WM_KEYUP, VK_HOME, 0, false, false);
    PumpPendingMessages();
}

} // namespace

TEST(ViewZoomKeys, WheelHomeAndFitAllInTheProgram) {
    StartProgramSession();
    HWND view = SimulationViewHandle;
    RECT client{};
    GetClientRect(view, &client);
    // The order matters: this record, placed first, is the one read below through
    // ParticleListHead->next.
    PlaceInView(20, 15);
    PlaceInView(26, 19);
    ASSERT_EQ(SimulationSettings.PlacedCount, 2);
    ASSERT_EQ(GetFocus(), ProgramMainWindow());

    // The pointer is on the first record's pixel, so zooming out by two notches must take the
    // exponent from 0 to -2 and leave that record at (20, 15).
    SimulateMouseWheel(view, 20, 15, -2 * WHEEL_DELTA, 0);
    PumpPendingMessages();
    EXPECT_EQ(Exponent(), -2);
    WindowPixel first = RecordWindowPixel(RecordPixelOf(*ParticleListHead->next));
    EXPECT_EQ(first.x, 20) << "the oldest record stays under the pointer";
    EXPECT_EQ(first.y, 15);

    PressHome();
    int fitted = Exponent();
    EXPECT_GT(fitted, 0) << "two records 6 pixels apart: zoomed in";
    ForEachPlacedRecord(2, [&client](int k, const ParticleRecord* r) {
        WindowPixel at = RecordWindowPixel(RecordPixelOf(*r));
        EXPECT_GT(at.x, 0) << k;
        EXPECT_LT(at.x, client.right) << k;
        EXPECT_GT(at.y, 0) << k;
        EXPECT_LT(at.y, client.bottom) << k;
    });

    // Without this turn the exponent would still equal fitted, and the check below would pass even
    // if Fit All did nothing.
    SimulateMouseWheel(view, 5, 5, 3 * WHEEL_DELTA, 0);
    PumpPendingMessages();
    ChooseMenuCommand(CMD_FIT_ALL);
    EXPECT_EQ(Exponent(), fitted) << "the menu's Fit All as Home";

    // The exponent is still the fitted one, above 0, at this point, so the zeros below show a real
    // reset across Terminate and Create.
    ChooseMenuCommand(CMD_TERMINATE);
    ChooseMenuCommand(CMD_CREATE);
    EXPECT_EQ(Exponent(), 0);
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftX, 0.0);
    EXPECT_EQ(SimulationSettings.ViewZoom.shiftY, 0.0);
    EndProgramSession();
}
