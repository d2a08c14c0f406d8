// The draw-mode query of each frame.
#include "display/draw_mode.h"

#include "display/display_windows.h"
#include "display/view_pixels.h"
#include "model/simulation_settings.h"
#include "platform/controls.h"
#include "platform/message_loop.h"

// Turns the box's selected index into that item's data and leaves it in SimulationSettings, where
// DrawFrame reads it.
int ReadDrawMode() {
    // Loaded once, so that the null test and both messages use the same handle.
    HWND box = DrawModeBoxHandle;
    if (box == nullptr) {
        return SimulationSettings.DrawMode;
    }
    int oldMode = SimulationSettings.DrawMode;
    LRESULT selection = SendMessageA(box, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) {
        SimulationSettings.DrawMode = DRAW_ANIMATE;
        return DRAW_ANIMATE;
    }
    int newMode =
        static_cast<int>(SendMessageA(box, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0));
    SimulationSettings.DrawMode = newMode;
    // oldMode was read before the store above, which would otherwise hide the switch.
    if (oldMode == DRAW_TRAIL && newMode == DRAW_ANIMATE) {
        ClearView();
    }
    return newMode;
}
