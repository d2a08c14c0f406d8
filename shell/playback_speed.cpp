// The playback speed commands: the integrator's frame rate limit, the steps of the scale and the
// menu's check marks.
#include "shell/playback_speed.h"

#include "integrator/frame_pacing.h"
#include "model/identifiers.h"
#include "platform/resources.h"

namespace {

struct PlaybackSpeed {
    int command;
    int framesPerSecond;
};

// One table serves both the lookup by command and the check marks, so a new row takes part in
// both. Faster and Slower have no row, since their result depends on the current rate.
const PlaybackSpeed PlaybackSpeeds[] = {
    {CMD_SPEED_FASTEST, FRAME_RATE_UNLIMITED},
    {CMD_SPEED_1024, 1024},
    {CMD_SPEED_128, 128},
    {CMD_SPEED_32, 32},
};

bool Unlimited(int framesPerSecond) {
    return framesPerSecond <= 0;
}

} // namespace

int FrameRateOfSpeedCommand(int command) {
    for (const PlaybackSpeed& speed : PlaybackSpeeds) {
        if (speed.command == command) {
            return speed.framesPerSecond;
        }
    }
    return -1;
}

int FasterFrameRate(int framesPerSecond) {
    if (Unlimited(framesPerSecond) || framesPerSecond >= PACE_SCALE_TOP) {
        return FRAME_RATE_UNLIMITED;
    }
    // Finds the first power of two above the rate: 100 gives 128, and 128 gives 256. The test
    // above keeps the rate below PACE_SCALE_TOP, so the doubling stops there at the latest and
    // cannot overflow.
    int point = 1;
    while (point <= framesPerSecond) {
        point *= 2;
    }
    return point;
}

int SlowerFrameRate(int framesPerSecond) {
    if (Unlimited(framesPerSecond) || framesPerSecond > PACE_SCALE_TOP) {
        return PACE_SCALE_TOP;
    }
    // Finds the largest power of two below the rate: 100 and 128 both give 64. A rate of 1 never
    // enters the loop and stays 1.
    int point = 1;
    while (point * 2 < framesPerSecond) {
        point *= 2;
    }
    return point;
}

void ShowPlaybackSpeed(HMENU menu) {
    int inUse = FrameRateLimit();
    for (const PlaybackSpeed& speed : PlaybackSpeeds) {
        // Two unlimited values match even when their numbers differ, since any rate of 0 or less
        // means no limit.
        bool chosen = speed.framesPerSecond == inUse ||
                      (Unlimited(inUse) && Unlimited(speed.framesPerSecond));
        UINT mark = chosen ? MF_CHECKED : MF_UNCHECKED;
        CheckMenuItem(menu, static_cast<UINT>(speed.command), MF_BYCOMMAND | mark);
    }
}

void ChooseFrameRate(HWND mainWindow, int framesPerSecond) {
    // Every unlimited value is stored as the one constant. The limit is set first because the
    // check marks are drawn from FrameRateLimit.
    SetFrameRateLimit(Unlimited(framesPerSecond) ? FRAME_RATE_UNLIMITED : framesPerSecond);
    ShowPlaybackSpeed(GetMenu(mainWindow));
}

void ChoosePlaybackSpeed(HWND mainWindow, int command) {
    int framesPerSecond = FrameRateOfSpeedCommand(command);
    if (command == CMD_SPEED_FASTER) {
        framesPerSecond = FasterFrameRate(FrameRateLimit());
    } else if (command == CMD_SPEED_SLOWER) {
        framesPerSecond = SlowerFrameRate(FrameRateLimit());
    }
    // Still negative only for a command that is neither in the table nor a step; the rate and the
    // menu then stay as they are.
    if (framesPerSecond < 0) {
        return;
    }
    ChooseFrameRate(mainWindow, framesPerSecond);
}
