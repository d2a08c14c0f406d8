// The playback speed commands: the integrator's frame rate limit and the menu's check marks.
#include "shell/playback_speed.h"

#include "integrator/frame_pacing.h"
#include "model/identifiers.h"
#include "platform/resources.h"

namespace {

struct PlaybackSpeed {
    int command;
    int framesPerSecond;
};

// One table serves both directions, from command to rate and from the rate in use to its check
// mark. A new speed also needs a case in HandleMenuCommand.
const PlaybackSpeed PlaybackSpeeds[] = {
    {CMD_SPEED_FASTEST, FRAME_RATE_UNLIMITED},
    {CMD_SPEED_1000, 1000},
    {CMD_SPEED_100, 100},
    {CMD_SPEED_25, 25},
};

} // namespace

int FrameRateOfSpeedCommand(int command) {
    for (const PlaybackSpeed& speed : PlaybackSpeeds) {
        if (speed.command == command) {
            return speed.framesPerSecond;
        }
    }
    return -1;
}

void ShowPlaybackSpeed(HMENU menu) {
    int inUse = FrameRateLimit();
    for (const PlaybackSpeed& speed : PlaybackSpeeds) {
        // The mark follows the rate, not the last command: a limit that is not in the table leaves
        // all four items clear.
        UINT mark = speed.framesPerSecond == inUse ? MF_CHECKED : MF_UNCHECKED;
        CheckMenuItem(menu, static_cast<UINT>(speed.command), MF_BYCOMMAND | mark);
    }
}

void ChoosePlaybackSpeed(HWND mainWindow, int command) {
    int framesPerSecond = FrameRateOfSpeedCommand(command);
    if (framesPerSecond < 0) {
        return;
    }
    // The limit is set first, since ShowPlaybackSpeed reads it back to choose the mark.
    SetFrameRateLimit(framesPerSecond);
    ShowPlaybackSpeed(GetMenu(mainWindow));
}
